/*
 * Sets up and tears down a headless, offline game for a benchmark. The constructor makes a scratch
 * folder, emplaces the runtime on it, and only then works through rt::app() to swap in the offline
 * transport and reset the game's state. The destructor clears the scene and removes the folder.
 */
#include "support/bench_game.h"

#include <unistd.h>

#include <atomic>
#include <memory>

#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/http/fake_http.h"
#include "state/gamer_fields.h"
#include "state/saved_files.h"

namespace tessaly::bench {

BenchGame::BenchGame(int width, int height, std::uint64_t seed) {
  // The process id separates processes and the counter separates games within one: process 41 gets
  // 41-0, then 41-1.
  static std::atomic<int> counter{0};
  documents_ = std::filesystem::temp_directory_path() /
               ("tessaly-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(documents_);
  rt::RuntimeOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  o.resources = TESSALY_BENCH_RESOURCES;
  o.documents = documents_;
  o.seed = seed;
  runtime_.emplace(o);
  auto offline = std::make_unique<rt::FakeHttp>(rt::app().loop());
  offline->online = false;
  rt::app().setHttp(std::move(offline));
  resetProcess();
  resetSavedState();
  initializeVariablesOnce();
  setUnsetGamerVariables();
  rt::app().display().setDefaultAnchor(0, 0);
}

BenchGame::~BenchGame() {
  clear();
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(documents_, ec);
}

void BenchGame::clear() {
  rt::app().loop().timers().clear();
  rt::app().loop().transitions().clear();
  rt::app().display().stage().clear();
}

}  // namespace tessaly::bench
