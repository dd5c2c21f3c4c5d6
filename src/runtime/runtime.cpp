/*
 * Builds the game's subsystems, gives access to the one runtime, draws its frames and takes it all
 * down. The constructor goes from SDL video to a renderer, then the display and loop, then the
 * services that borrow them, and makes the object reachable through app() only as its last step.
 * The destructor undoes the parts that refer to each other by hand and leaves the rest to member
 * order. Frames pass through render(), which the window's loop and screenshot() share.
 */
#include "runtime/runtime.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/audio/audio.h"
#include "runtime/audio/speech.h"
#include "runtime/core/loop.h"
#include "runtime/core/off_loop.h"
#include "runtime/display/display.h"
#include "runtime/display/picture_preload.h"
#include "runtime/display/renderer.h"
#include "runtime/display/screenshot.h"
#include "runtime/display/ttf_text_engine.h"
#include "runtime/http/http.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "runtime/platform/backends.h"
#include "runtime/platform/device.h"
#include "runtime/platform/xdg_folders.h"
#include "runtime/runtime_sdl.h"
#include "runtime/services/apple_sign_in.h"
#include "runtime/services/facebook.h"
#include "runtime/services/game_center.h"
#include "runtime/services/notifications.h"
#include "runtime/services/rate_dialog.h"
#include "runtime/services/secret_store.h"
#include "runtime/services/share_sheet.h"
#include "runtime/services/store.h"

namespace rt {

namespace {
Runtime* current = nullptr;
}  // namespace

// Ends the process when there is no runtime, which includes the time its constructor is still
// running; code that may run then asks hasApp() first.
Runtime& app() {
  if (!current) {
    std::fputs("tessaly: the runtime was used before it was created\n", stderr);
    std::abort();
  }
  return *current;
}

bool hasApp() { return current != nullptr; }

std::filesystem::path defaultConfigFolder() {
  const auto home = xdgConfigHome();
  // An empty base must stay empty: joined to the name it would give a relative folder under the
  // working directory. A base of /home/u/.config gives /home/u/.config/tessaly.
  return home.empty() ? std::filesystem::path() : home / "tessaly";
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      files_(options_.resources, options_.documents),
      preload_(std::make_unique<PicturePreload>()),
      sdl_(std::make_unique<Sdl>()) {
  // A throw here skips the destructor, so `current` keeps pointing at the runtime that already
  // exists.
  if (current) throw std::logic_error("only one runtime may exist at a time");
  makeFolderPrivate(options_.documents);
  // SDL picks its video driver during initialisation, so the hint has to come first.
  if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  // The decoders start once the video is up: while a second thread exists, Xlib reads its
  // Compose file a locked character at a time, which makes its start several ms slower.
  for (const std::string& picture : options_.firstPictures) preload_->start(options_.resources / picture);
  // setWindowIcon() later takes the decoded icon by this same path.
  if (!options_.headless && !options_.windowIcon.empty()) preload_->start(options_.resources / options_.windowIcon);
  if (options_.headless) {
    sdl_->surface = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
    // Draws into the surface in memory; with no window, render() presents nothing.
    if (sdl_->surface) sdl_->renderer = SDL_CreateSoftwareRenderer(sdl_->surface);
  } else {
    openWindow();
  }
  // Catches both paths: openWindow() returns quietly when the window or its renderer fails.
  if (!sdl_->renderer) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(sdl_->renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl_->renderer, &info) == 0) {
    // runWindowed() sleeps between frames itself when this is false.
    sdl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    preload_->setTextureFormats({info.texture_formats, info.texture_formats + info.num_texture_formats});
  }

  // Read only now because openWindow() may have changed the size: with fitDisplay, 540 x 960 in a
  // usable area of 1920 x 1000 becomes 562 x 1000.
  const int w = options_.width, h = options_.height;
  auto text = std::make_unique<TtfTextEngine>(options_.resources);
  // Moving the pointer into the display leaves the engine where it is, so this reference stays
  // good for the renderer.
  TtfTextEngine& textRef = *text;
  display_ = std::make_unique<Display>(static_cast<float>(w), static_cast<float>(h), std::move(text));
  renderer_ = std::make_unique<Renderer>(sdl_->renderer, options_.resources, textRef, preload_.get());
  loop_ = std::make_unique<Loop>();
  offLoop_ = std::make_unique<OffLoop>(*loop_);
  if (!options_.headless) preparePlatformSound();
  audio_ = std::make_unique<Audio>(*loop_, files_, options_.headless ? Audio::Device::Null : Audio::Device::Platform);
  input_ = std::make_unique<Input>(*display_);
  native_ = std::make_unique<Native>(*display_, *loop_, *input_, TtfTextEngine::kFallbackFont);
  native_->headless = options_.headless;
  device_ =
      std::make_unique<Device>((options_.documents / ".device-id").string(), options_.simulator, options_.topInset);
  if (!options_.deviceID.empty()) device_->details().deviceID = options_.deviceID;
  gameCenter_ = std::make_unique<DesktopGameCenter>(*loop_);
  store_ = std::make_unique<DesktopStore>();
  facebook_ = std::make_unique<DesktopFacebook>();
  appleSignIn_ = std::make_unique<DesktopAppleSignIn>(*loop_);
  notifications_ = makePlatformNotifications(options_, *loop_);
  rateDialog_ = std::make_unique<DesktopRateDialog>(*native_);
  shareSheet_ = std::make_unique<DesktopShareSheet>(*native_);
  speech_ = makeSpeech();
  secretStore_ = makePlatformSecretStore(options_);
  device_->textureKB = [this] { return renderer_->textureBytes() / 1024.0; };
  http_ = makePlatformHttp(options_, *loop_);
  // Seed 0 leaves the generator as it was constructed.
  if (options_.seed != 0) random_.seed(options_.seed);
  current = this;
}

Runtime::~Runtime() {
  offLoop_.reset();
  // Objects may hold callbacks into the game; drop them before the subsystems go.
  notifications_.reset();
  loop_->timers().clear();
  loop_->transitions().clear();
  native_.reset();
  display_->stage().clear();
  display_->overlay().clear();
  // Goes before the display, which was given the text engine the renderer refers to.
  renderer_.reset();
  display_.reset();
  // Cleared after the steps above, so callbacks destroyed there still find a runtime. The
  // remaining members go afterwards, in reverse order of declaration, when hasApp() is already
  // false.
  current = nullptr;
}

// Like the other setters, this destroys the former service at once, so a reference taken earlier
// from the getter must not be used again.
void Runtime::setGameCenter(std::unique_ptr<GameCenter> service) { gameCenter_ = std::move(service); }

void Runtime::setStore(std::unique_ptr<Store> service) { store_ = std::move(service); }
void Runtime::setFacebook(std::unique_ptr<Facebook> service) { facebook_ = std::move(service); }
void Runtime::setAppleSignIn(std::unique_ptr<AppleSignIn> service) { appleSignIn_ = std::move(service); }
void Runtime::setNotifications(std::unique_ptr<Notifications> service) { notifications_ = std::move(service); }
void Runtime::setRateDialog(std::unique_ptr<RateDialog> service) { rateDialog_ = std::move(service); }
void Runtime::setShareSheet(std::unique_ptr<ShareSheet> service) { shareSheet_ = std::move(service); }
void Runtime::setSecretStore(std::unique_ptr<SecretStore> store) {
  offLoop_->waitForRunning();  // a lookup may still be asking the store that goes
  secretStore_ = std::move(store);
}

void Runtime::setHttp(std::unique_ptr<Http> http) { http_ = std::move(http); }

void Runtime::render() {
  // Clearing fills the whole window, the bars beside the content included.
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  // Channels are clamped before rounding: 0.5 becomes 128 and 1.2 becomes 255.
  SDL_SetRenderDrawColor(sdl_->renderer, channel(background_.r), channel(background_.g), channel(background_.b), 255);
  SDL_RenderClear(sdl_->renderer);
  renderer_->draw(display_->stage());
  // Drawn after the stage, so it lies on top.
  renderer_->draw(display_->overlay());
  renderer_->endFrame();
  if (sdl_->window) SDL_RenderPresent(sdl_->renderer);
}

// Draws a fresh frame first, so the picture does not depend on the loop having run.
bool Runtime::screenshot(const std::filesystem::path& png) {
  render();
  return saveScreenshot(sdl_->renderer, png);
}

}  // namespace rt
