/*
 * Lets a test add nodes through display_, draw them with render() and check single pixels with
 * at(). The software renderer draws straight into surface_, so nothing has to be copied back.
 * SDL's video part starts once per suite; the folder, surface, display and renderer are new for
 * each test.
 */
#pragma once
// A 100 × 100 software-rendered surface with a display and a renderer over a fresh resources
// folder (no fonts in it, so text uses the fallback font).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/display/ttf_text_engine.h"

namespace rt::test {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  static void SetUpTestSuite() {
    // Set before SDL starts, since the driver is chosen then; the dummy one needs no screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    // A parameterized test's name contains a slash, so this can be a nested path;
    // create_directories makes the levels in between.
    resources_ = std::filesystem::path(::testing::TempDir()) /
                 ("render-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(resources_);
    std::filesystem::create_directories(resources_ / "images");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    auto engine = std::make_unique<TtfTextEngine>(resources_);
    // The display takes the engine over; this plain pointer is good only as long as display_
    // lives.
    text_ = engine.get();
    display_ = std::make_unique<Display>(kSize, kSize, std::move(engine));
    renderer_ = std::make_unique<Renderer>(sdl_, resources_, *text_);
  }

  void TearDown() override {
    // The renderer was given both sdl_ and the display's text engine, so it goes before either.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    display_.reset();
    std::filesystem::remove_all(resources_);
  }

  // Clears to opaque black and draws the stage.
  void render() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    renderer_->draw(display_->stage());
    // SDL may hold draw calls back in a batch; without the flush at() could read old pixels.
    SDL_RenderFlush(sdl_);
  }

  SDL_Color at(int x, int y) const {
    // The pitch is in bytes and may exceed 4 × width, so the row is found in bytes first and then
    // indexed in pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    SDL_Color c;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  // A plain white PNG inside the resources.
  void writeWhitePng(const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (resources_ / name).c_str()), 0);
    SDL_FreeSurface(s);
  }

  std::filesystem::path resources_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  TtfTextEngine* text_ = nullptr;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace rt::test
