// The label art of the prize wheel, read as drawn: when the wheel rests at k × 60° plus 16° to
// 45°, the label under the pointer is segment k's prize — its icon (coin or heart) and its
// number, recognised against the digits of the label font.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "economy/wheel_prizes.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr rgba(SDL_Surface* s) {
  SurfacePtr in(s, SDL_FreeSurface);
  if (!in) return {nullptr, SDL_FreeSurface};
  return {SDL_ConvertSurfaceFormat(in.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

Pixel at(const SDL_Surface& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.w || y >= s.h) return {};
  const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool white(const Pixel& p) { return p.a > 200 && p.r > 200 && p.g > 200 && p.b > 200; }
bool inked(const Pixel& p) { return p.a > 128; }

// A binary picture cut to its ink and resampled to a fixed grid, for comparing shapes.
constexpr int kGridW = 24, kGridH = 32;
using Grid = std::array<bool, kGridW * kGridH>;

Grid toGrid(const std::vector<std::vector<bool>>& ink) {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (int y = 0; y < static_cast<int>(ink.size()); ++y) {
    for (int x = 0; x < static_cast<int>(ink[0].size()); ++x) {
      if (!ink[y][x]) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  Grid g{};
  if (x1 < 0) return g;
  for (int gy = 0; gy < kGridH; ++gy) {
    for (int gx = 0; gx < kGridW; ++gx) {
      const int x = x0 + (gx * (x1 - x0 + 1)) / kGridW, y = y0 + (gy * (y1 - y0 + 1)) / kGridH;
      g[gy * kGridW + gx] = ink[y][x];
    }
  }
  return g;
}

double overlap(const Grid& a, const Grid& b) {
  int both = 0, either = 0;
  for (std::size_t i = 0; i < a.size(); ++i) both += a[i] && b[i], either += a[i] || b[i];
  return either ? static_cast<double>(both) / either : 0;
}

class WheelArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0);
    const std::string resources = TESSALY_TEST_RESOURCES;
    labels_ = rgba(IMG_Load((resources + "/images/wheeltext.png").c_str())).release();
    TTF_Font* font = TTF_OpenFont((resources + "/fonts/Chivo-BlackItalic.ttf").c_str(), 120);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (int digit = 1; digit <= 4; ++digit) {
      SurfacePtr glyph = rgba(TTF_RenderUTF8_Blended(font, std::to_string(digit).c_str(), {255, 255, 255, 255}));
      std::vector<std::vector<bool>> ink(static_cast<std::size_t>(glyph->h), std::vector<bool>(glyph->w));
      for (int y = 0; y < glyph->h; ++y) {
        for (int x = 0; x < glyph->w; ++x) ink[y][x] = at(*glyph, x, y).a > 128;
      }
      digits_[digit] = toGrid(ink);
    }
    TTF_CloseFont(font);
  }
  static void TearDownTestSuite() { SDL_FreeSurface(labels_); }

  // One unit is a thousandth of the wheel; the label picture is 0.9 wheels wide.
  static double unit() { return labels_->w / 900.0; }
  // The art point at `radius` units from the centre, `degrees` clockwise from the top.
  static Pixel polar(double degrees, double radius, double across = 0) {
    const double a = degrees * std::numbers::pi / 180, c = labels_->w / 2.0;
    const double x = c + (radius * std::sin(a) + across * std::cos(a)) * unit();
    const double y = c - (radius * std::cos(a) - across * std::sin(a)) * unit();
    return at(*labels_, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }

  // The angular extents of the six labels in the art, from their ink between the word and the icon.
  static std::vector<std::pair<int, int>> labelExtents() {
    std::array<bool, 360> hasInk{};
    for (int d = 0; d < 360; ++d) {
      for (double r = 140; r < 390 && !hasInk[d]; r += 2) {
        for (double t = 0; t < 1 && !hasInk[d]; t += 0.25) hasInk[d] = inked(polar(d + t, r));
      }
    }
    int start = 0;
    while (hasInk[start]) ++start;  // begin in a gap
    std::vector<std::pair<int, int>> extents;
    for (int i = 0; i < 360; ++i) {
      const int d = (start + i) % 360;
      if (hasInk[d] && !hasInk[(d + 359) % 360]) extents.push_back({start + i, start + i});
      if (hasInk[d]) extents.back().second = start + i;
    }
    return extents;
  }

  // What the label centred at `centre` degrees shows, read upright.
  struct Reading {
    bool heart = false, coin = false;
    int number = 0;
  };
  static Reading read(double centre) {
    Reading out;
    int red = 0, gold = 0;
    for (double r = 296; r < 390; r += 2) {
      for (double s = -48; s <= 48; s += 2) {
        const Pixel p = polar(centre, r, s);
        if (p.a < 128) continue;
        red += p.r > 170 && p.g < 110 && p.b < 130;
        gold += p.r > 190 && p.g > 130 && p.b < 110;
      }
    }
    out.heart = red > 3 * gold && red > 50;
    out.coin = gold > 3 * red && gold > 50;
    std::vector<std::vector<bool>> ink;
    for (double r = 294; r >= 190; r -= 1) {  // the numeral, between the icon and the word
      std::vector<bool> line;
      for (double s = -90; s <= 90; s += 1) line.push_back(white(polar(centre, r, s)));
      ink.push_back(line);
    }
    const Grid numeral = toGrid(ink);
    double best = 0;
    for (int digit = 1; digit <= 4; ++digit) {
      const double o = overlap(numeral, digits_[digit]);
      if (o > best) best = o, out.number = digit;
    }
    return out;
  }

  static inline SDL_Surface* labels_ = nullptr;
  static inline std::array<Grid, 5> digits_{};
};

TEST_F(WheelArt, TheLabelUnderThePointerIsThePrizeOfTheSegmentTheWheelStopsIn) {
  ASSERT_NE(labels_, nullptr) << IMG_GetError();
  const auto extents = labelExtents();
  ASSERT_EQ(extents.size(), 6u);
  for (int k = 1; k <= 6; ++k) {
    for (int into = 16; into <= 45; ++into) {
      const int rest = k * 60 + into;
      // The wheel turned clockwise by `rest` shows at the top what the art has at −rest.
      const int pointer = ((-rest) % 360 + 360) % 360;
      const std::pair<int, int>* under = nullptr;
      for (const auto& e : extents) {
        for (int turn : {0, 360}) {
          if (pointer + turn >= e.first && pointer + turn <= e.second) under = &e;
        }
      }
      ASSERT_NE(under, nullptr) << "segment " << k << " at " << rest << "°: no label under the pointer";
      const Reading label = read((under->first + under->second) / 2.0);
      const tessaly::WheelPrize prize = tessaly::wheelPrize(k);
      EXPECT_EQ(label.coin, prize.gold > 0) << "segment " << k << " at " << rest << "°";
      EXPECT_EQ(label.heart, prize.lives > 0) << "segment " << k << " at " << rest << "°";
      EXPECT_EQ(label.number, prize.gold + prize.lives) << "segment " << k << " at " << rest << "°";
    }
  }
}

}  // namespace
