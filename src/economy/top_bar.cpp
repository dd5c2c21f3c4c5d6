/*
 * Builds four icons and four numbers once, then on later calls only rewrites their texts and
 * places. The parts are held through references in V, and a missing score number is taken as the
 * sign that the whole bar has to be built again. Layout runs from left to right: the measured
 * width of each number decides where the next icon starts, and one gap derived from the digit
 * count sets the scale of everything.
 */
#include "economy/top_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/diagnostics.h"
#include "base/variables.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

float f(double v) { return static_cast<float>(v); }

std::string whole(double v) { return logText(std::floor(v)); }

// The bar's width follows the digits shown: a long score or gold count makes every part smaller.
double characterBudget() {
  const std::size_t digits = logText(G.score.number()).size() + logText(G.level.number()).size() +
                             logText(G.lives.number()).size() + logText(G.goldCoins.number()).size();
  // Nine characters give 9 + 12 = 21, so the minimum of 23 applies; fifteen give 27, and the bar
  // shrinks.
  return std::max(23.0, static_cast<double>(digits) + 12);
}

void build() {
  // The old group goes first, so that a rebuild does not leave a second bar on the screen.
  V.G_icons.remove();
  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = "G_icons";
  V.G_icons = group;
  auto icon = [&](const char* file, const char* name) {
    // The 1 by 1 size at the origin is a placeholder; layOut sets the real box, so it has to
    // follow every build.
    auto image = display.newImage(group.get(), file, 0, 0, 1, 1);
    image->name = name;
    return image;
  };
  auto number = [&](const char* name) {
    auto text = display.newText(group.get(), "", 0, 0, {V.fonts[2], 1, 0, rt::TextAlign::Left});
    text->name = name;
    text->fill = rt::Paint::solid(1, 1, 1);
    text->anchorY = 0.5f;
    return text;
  };
  V.emoji_D = icon("images/emoji.png", "scoreIcon");
  V.scoreTextObj_D = number("scoreText");
  V.level_D = icon("images/level.png", "levelIcon");
  V.levelTextObj_D = number("levelText");
  V.heart_D = icon("images/heart.png", "livesIcon");
  V.livesTextObj_D = number("livesText");
  V.goldCoin_D = icon("images/coin.png", "goldIcon");
  V.goldTextObj_D = number("goldText");
}

// Places every part from the left; returns the gold number's left edge.
float layOut() {
  const double top = G.phoneHasNotch == "YES" ? V.notchAddY : 0;
  V.topLineFontY = top;
  const double gap = V.W / characterBudget();
  // With V.W at 640 and a budget of 23 the gap is about 27.8 and the size floor(41.7) = 41.
  V.topLineFontSize = std::floor(1.5 * gap);
  const float size = f(V.topLineFontSize);
  const float iconTop = f(top + V.H005);
  const float middle = iconTop + size / 2;

  auto placeIcon = [&](const NodeRef& ref, float x, float height) {
    auto* image = static_cast<rt::Image*>(ref.get());
    if (!image) return;
    image->x = x;
    image->y = iconTop;
    image->width = size;
    image->height = height;
  };
  auto placeNumber = [&](const NodeRef& ref, const std::string& value, float x) {
    auto* text = static_cast<rt::Text*>(ref.get());
    // A missing number takes no width: x comes back unchanged, and the parts after it move left.
    if (!text) return x;
    text->setText(value);
    text->setSize(size);
    text->x = x;
    text->y = middle;
    return x + text->boxSize().x;
  };

  float x = f(V.W005);
  placeIcon(V.emoji_D, x, 0.8f * size);
  x = placeNumber(V.scoreTextObj_D, whole(G.score.number()), x + size) + f(gap);
  placeIcon(V.level_D, x, size);
  x = placeNumber(V.levelTextObj_D, whole(G.level.number()), x + size - f(V.W003)) + f(gap);
  placeIcon(V.heart_D, x, size);
  x = placeNumber(V.livesTextObj_D, whole(G.lives.number()), x + size) + f(gap);
  placeIcon(V.goldCoin_D, x, size);
  placeNumber(V.goldTextObj_D, whole(G.goldCoins.number()), x + size);
  V.bottomOfIcons = top + size + V.H005;
  return x + size;
}

}  // namespace

void displayIcons() {
  if (!V.scoreTextObj_D) build();
  const float goldLeft = layOut();
  const double now = rt::app().loop().now();
  // With V.W at 640 and a font size of 41, a gold number starting beyond 535 is too far right,
  // since 535 + 41 = 576 = 0.9 * 640. The time check keeps a bar that stays too wide from being
  // rebuilt on every refresh.
  if (goldLeft + V.topLineFontSize > 0.9 * V.W && now - V.lastIconDisplayTime > 100) {
    zprint('i', "displayIcons: the bar runs too far right; built once more");
    V.lastIconDisplayTime = now;
    build();
    layOut();
  }
}

void displayIconsIfNotOnTitleScreen() {
  if (!V.G_title) displayIcons();
}

}  // namespace tessaly
