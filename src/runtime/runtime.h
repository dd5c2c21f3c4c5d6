#pragma once
// The runtime: the platform the game runs on. One instance per process (tests make their
// own, headless); the game reaches it through rt::app().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/files.h"
#include "runtime/core/random.h"
#include "runtime/core/trace.h"

struct SDL_Keysym;
#include "runtime/display/geometry.h"

namespace rt {

class Display;
class Loop;
class OffLoop;
class Input;
class Native;
class Device;
class Renderer;
class TtfTextEngine;
class Audio;
class Http;
class GameCenter;
class Store;
class Facebook;
class AppleSignIn;
class Notifications;
class RateDialog;
class ShareSheet;
class Speech;
class PicturePreload;
class SecretStore;

// tessaly under the XDG config home; empty when there is no home.
std::filesystem::path defaultConfigFolder();

struct RuntimeOptions {
  bool headless = false;          // dummy video, software renderer, virtual clock
  int width = 540, height = 960;  // content size (the window's size on desktop)
  std::filesystem::path resources;
  std::filesystem::path documents;
  // What must not travel with the documents (the device secret): readable by the user only.
  // Empty: nothing of the kind outlives the run.
  std::filesystem::path config = defaultConfigFolder();
  bool simulator = false;  // behave as the development simulator
  std::string windowTitle = "Tessaly";
  float topInset = 0;      // pretend a notch of this height (content units)
  std::uint64_t seed = 0;  // 0: seeded by the game from the wall clock
  std::string deviceID;    // when set, the device identifier instead of the kept one
  // Windowed: the content takes the portrait shape of width x height at the size that fills
  // the display's usable area (otherwise width x height is the content's size as asked).
  bool fitDisplay = false;
  std::string windowIcon;  // resource name of the window's icon; none when empty
  // Resource names of the pictures the first frames show, decoded on other threads from the
  // start, while the window and the game are set up.
  std::vector<std::string> firstPictures;
  // Secrets go to the session's Secret Service under this schema (services/secret_store.h);
  // otherwise the secret store never answers, so nothing of a check reaches the player's keyring.
  bool secretService = false;
  std::string secretSchema;  // reverse-DNS, the program's own
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const RuntimeOptions& options() const { return options_; }
  Files& files() { return files_; }
  Random& random() { return random_; }
  Trace& trace() { return trace_; }
  Display& display() { return *display_; }
  Loop& loop() { return *loop_; }
  OffLoop& offLoop() { return *offLoop_; }
  Input& input() { return *input_; }
  Native& native() { return *native_; }
  Device& device() { return *device_; }
  Renderer& renderer() { return *renderer_; }
  Audio& audio() { return *audio_; }
  Http& http() { return *http_; }
  // Puts another HTTP transport in place (tests: the scripted fake).
  void setHttp(std::unique_ptr<Http> http);
  GameCenter& gameCenter() { return *gameCenter_; }
  void setGameCenter(std::unique_ptr<GameCenter> service);  // tests put a fake in place
  Store& store() { return *store_; }
  void setStore(std::unique_ptr<Store> service);
  Facebook& facebook() { return *facebook_; }
  void setFacebook(std::unique_ptr<Facebook> service);
  AppleSignIn& appleSignIn() { return *appleSignIn_; }
  void setAppleSignIn(std::unique_ptr<AppleSignIn> service);
  // Reminders and push, the rate dialog and the share sheet (services/); tests put fakes in place.
  Notifications& notifications() { return *notifications_; }
  void setNotifications(std::unique_ptr<Notifications> service);
  RateDialog& rateDialog() { return *rateDialog_; }
  void setRateDialog(std::unique_ptr<RateDialog> service);
  ShareSheet& shareSheet() { return *shareSheet_; }
  void setShareSheet(std::unique_ptr<ShareSheet> service);
  // The desktop's store of secrets; tests put a fake in place.
  SecretStore& secretStore() { return *secretStore_; }
  void setSecretStore(std::unique_ptr<SecretStore> store);
  // Text to speech (audio/speech.h): espeak-ng when the build has it, else unavailable.
  Speech& speech() { return *speech_; }

  // Draws the stage and the overlay into the back buffer and shows it (windowed).
  void render();
  // The colour of the bars beside the content when the window's shape differs from it.
  void setBackground(Color colour) { background_ = colour; }
  // Renders the current frame and writes it as PNG; false with a message on stderr on failure.
  bool screenshot(const std::filesystem::path& png);
  // Runs the real-time loop in the window until the player closes it; the exit code.
  int runWindowed();
  // Turns pending platform events into input and system events (windowed runs).
  void pumpEvents();
  // Puts a finger's press and release at the point (content coordinates) in SDL's event queue,
  // where the next pumpEvents() takes them as it takes a real finger's. False when SDL refused them.
  bool queueFingerTap(Vec2 at);
  // Brings the window to the front (restored when minimised), as far as the window manager lets it.
  void raiseWindow();

 private:
  struct Sdl;
  // Creates the window and its renderer, settling the content's size (platform/window.cpp).
  void openWindow();
  // Puts the window's icon in place (decoded since the start; the first frames do without).
  void setWindowIcon();
  void keyDown(const SDL_Keysym& key);
  RuntimeOptions options_;
  Files files_;
  Random random_;
  Trace trace_;
  std::unique_ptr<PicturePreload> preload_;  // its decoders start as soon as the video is up
  std::unique_ptr<Sdl> sdl_;                 // declared before what draws with it, so it goes last
  Color background_{0, 0, 0, 1};
  std::unique_ptr<Display> display_;
  std::unique_ptr<Loop> loop_;
  std::unique_ptr<OffLoop> offLoop_;  // reset first when the runtime goes: its work may use the services
  std::unique_ptr<Input> input_;
  std::unique_ptr<Native> native_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Http> http_;  // after the loop, so pending listeners are dropped before it goes
  std::unique_ptr<GameCenter> gameCenter_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Facebook> facebook_;
  std::unique_ptr<AppleSignIn> appleSignIn_;
  std::unique_ptr<Notifications> notifications_;
  std::unique_ptr<RateDialog> rateDialog_;
  std::unique_ptr<ShareSheet> shareSheet_;
  std::unique_ptr<Speech> speech_;
  std::unique_ptr<SecretStore> secretStore_;
};

// The runtime of this process; valid while one exists.
Runtime& app();
bool hasApp();

}  // namespace rt
