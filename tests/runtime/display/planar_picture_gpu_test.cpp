// On an accelerated renderer a 4:2:0 JPEG is drawn from its planes (an IYUV texture, 1.5 bytes
// a pixel) and looks as its RGB pixels do: the game's turning background and its advertisement
// are drawn both ways, turned, tinted and half transparent, and compared pixel by pixel. The
// RGB way is the same picture saved as PNG. Runs under tests/process/planar_pictures_gpu.sh
// (a virtual X display with Mesa's renderers).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/display/ttf_text_engine.h"

namespace tessaly::testing {
namespace {

constexpr int kW = 1080, kH = 1920;
const std::filesystem::path kGameResources = TESSALY_TEST_RESOURCES;
const char* const kBackground = "images/bg";
const char* const kAdvert = "images/lmvqx-portrait-ad";

struct Difference {
  int max = 0;
  double mean = 0;
};

class PlanarPictureGpuTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!std::getenv("TESSALY_GPU_PICTURES")) GTEST_SKIP() << "runs under tests/process/planar_pictures_gpu.sh";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
    // Drawn into a hidden window's back buffer, as the game draws (it has no render targets:
    // SDL 2.26's GLES2 renderer swaps red and blue of YUV drawn into an ARGB8888 target).
    window_ = SDL_CreateWindow("planar", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(sdl_, &info), 0);
    ASSERT_STREQ(info.name, GetParam());
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(sdl_, &w, &h), 0);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);

    // The pictures as the game ships them, and each one's RGB pixels as a PNG.
    resources_ = std::filesystem::path(::testing::TempDir()) /
                 ("planar-" + std::string(GetParam()) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(resources_ / "images");
    for (const char* name : {kBackground, kAdvert}) {
      const std::string jpeg = std::string(name) + ".jpg";
      std::filesystem::copy_file(kGameResources / jpeg, resources_ / jpeg,
                                 std::filesystem::copy_options::overwrite_existing);
      SDL_Surface* rgb = IMG_Load((kGameResources / jpeg).c_str());
      ASSERT_NE(rgb, nullptr) << IMG_GetError();
      ASSERT_EQ(IMG_SavePNG(rgb, (resources_ / (std::string(name) + ".png")).c_str()), 0);
      SDL_FreeSurface(rgb);
    }
  }

  void TearDown() override {
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (!resources_.empty()) std::filesystem::remove_all(resources_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Draws the scene built with pictures of this kind (".jpg" or ".png") and reads it back;
  // `bytes` gets what the renderer's textures hold.
  std::vector<Uint32> drawn(const std::function<void(rt::Display&, const std::string&)>& scene, const std::string& kind,
                            double& bytes) {
    auto engine = std::make_unique<rt::TtfTextEngine>(resources_);
    rt::TtfTextEngine& text = *engine;
    rt::Display display(kW, kH, std::move(engine));
    scene(display, kind);
    rt::Renderer renderer(sdl_, resources_, text);
    SDL_SetRenderDrawColor(sdl_, 20, 40, 60, 255);
    SDL_RenderClear(sdl_);
    renderer.draw(display.stage());
    renderer.endFrame();
    bytes = renderer.textureBytes();
    std::vector<Uint32> pixels(static_cast<std::size_t>(kW) * kH);
    EXPECT_EQ(SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4), 0)
        << SDL_GetError();
    return pixels;
  }

  static Difference compare(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    Difference d;
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (int shift : {0, 8, 16}) {  // red, green, blue
        const int delta = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
        d.max = std::max(d.max, delta);
        total += delta;
      }
    }
    d.mean = total / (static_cast<double>(a.size()) * 3);
    return d;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::filesystem::path resources_;
};

// The turning background as the splash places it: twice the screen, centred, turned.
void turningBackground(rt::Display& d, const std::string& kind, float degrees) {
  auto picture = d.newImage(nullptr, kBackground + kind, kW / 2.0f, kH / 2.0f, 3.0f * kW, 2.0f * kH);
  picture->anchorX = picture->anchorY = 0.5f;
  picture->fill = rt::Paint::none();
  picture->rotation = degrees;
}

void advert(rt::Display& d, const std::string& kind) {
  d.newImage(nullptr, kAdvert + kind, 0, 96, 1080, 1728)->fill = rt::Paint::none();
}

TEST_P(PlanarPictureGpuTest, JpegPlanesLookAsTheirRgbPixels) {
  const struct {
    const char* what;
    std::function<void(rt::Display&, const std::string&)> scene;
  } cases[] = {
      {"turning background, unturned", [](rt::Display& d, const std::string& k) { turningBackground(d, k, 0); }},
      {"turning background at 37 degrees", [](rt::Display& d, const std::string& k) { turningBackground(d, k, 37); }},
      {"advertisement", advert},
      {"advertisement tinted, half transparent, over the background",
       [](rt::Display& d, const std::string& k) {
         turningBackground(d, k, -12);
         auto picture = d.newImage(nullptr, kAdvert + k, 140, 300, 800, 1280);
         picture->fill = rt::Paint::solid(1, 0.8f, 0.6f);
         picture->alpha = 0.5f;
       }},
  };
  for (const auto& c : cases) {
    double planarBytes = 0, rgbBytes = 0;
    const std::vector<Uint32> planar = drawn(c.scene, ".jpg", planarBytes);
    const std::vector<Uint32> rgb = drawn(c.scene, ".png", rgbBytes);
    const Difference d = compare(planar, rgb);
    std::cout << GetParam() << ", " << c.what << ": max channel difference " << d.max << ", mean " << d.mean
              << "; textures " << planarBytes / 1e6 << " MB against " << rgbBytes / 1e6 << " MB\n";
    EXPECT_LT(d.mean, 1.5) << c.what;
    EXPECT_LE(d.max, 48) << c.what;
    EXPECT_LT(planarBytes, rgbBytes * 0.4) << c.what << ": the pictures were not kept as planes";
  }
}

TEST_P(PlanarPictureGpuTest, AnAdvertisementsPlanesGoOnceTheNextScreensPicturesNeedTheRoom) {
  // A white picture of 1200 × 1200 (5.8 MB) stands for the match's icons.
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1200, 1200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(white, (resources_ / "images/icons.png").c_str()), 0);
  SDL_FreeSurface(white);
  auto engine = std::make_unique<rt::TtfTextEngine>(resources_);
  rt::TtfTextEngine& text = *engine;
  rt::Display display(kW, kH, std::move(engine));
  turningBackground(display, ".jpg", 0);
  advert(display, ".jpg");
  rt::Renderer renderer(sdl_, resources_, text);
  constexpr double kBackgroundPlanes = 1620.0 * 1920 * 1.5, kAdvertPlanes = 1000.0 * 1600 * 1.5,
                   kIcons = 4.0 * 1200 * 1200;
  renderer.draw(display.stage());
  renderer.endFrame();
  EXPECT_EQ(renderer.textureBytes(), kBackgroundPlanes + kAdvertPlanes);

  display.stage().children().back()->removeSelf();
  display.newImage(nullptr, "images/icons.png", 0, 0, 100, 100);
  renderer.draw(display.stage());
  renderer.endFrame();
  EXPECT_EQ(renderer.textureBytes(), kBackgroundPlanes + kIcons) << "the advertisement went";
}

INSTANTIATE_TEST_SUITE_P(AcceleratedRenderers, PlanarPictureGpuTest, ::testing::Values("opengl", "opengles2"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
}  // namespace tessaly::testing
