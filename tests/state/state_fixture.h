#pragma once
// A headless runtime with its own resources and documents folders and the saved state emptied,
// as at the start of a fresh process.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/process_flags.h"
#include "flow/process_reset.h"
#include "runtime/runtime.h"
#include "state/gamer_fields.h"
#include "state/records_state.h"
#include "state/saved_files.h"

namespace tessaly {

// Failure messages show a field's value as game.json would hold it.
inline void PrintTo(const GamerField& f, std::ostream* os) { *os << f.json().dump(); }

}  // namespace tessaly

namespace tessaly::testing {

// A fresh, empty folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("tessaly-state-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class SavedStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcess();
    processFlags.simulator = false;
    resetSavedState();
    runtime_ = std::make_unique<rt::Runtime>(
        rt::RuntimeOptions{.headless = true, .resources = resources_.path(), .documents = documents_.path()});
  }
  void TearDown() override {
    resetSavedState();
    runtime_.reset();
  }

  // The saved-state steps of a start: load, repair, save, load the progress.
  void start() {
    resetSavedState();
    recordsState.countedVerses = 0;
    loadGame();
    setUnsetGamerVariables();
    saveGame();
    loadProgress();
  }

  std::filesystem::path doc(const std::string& name) const { return documents_.path() / name; }
  void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(rt::writeWholeFileAtomic(path, text), "");
  }
  void writeDoc(const std::string& name, const std::string& text) { write(doc(name), text); }
  std::string readDoc(const std::string& name) const { return rt::readWholeFile(doc(name)).value_or("<missing>"); }
  nlohmann::json jsonDoc(const std::string& name) const { return nlohmann::json::parse(readDoc(name), nullptr, false); }
  // Files kept aside for `name`, sorted.
  std::vector<std::string> keptCopies(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(documents_.path())) {
      const std::string file = e.path().filename().string();
      if (file.starts_with(name + ".") && !file.ends_with(".tmp")) out.push_back(file);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  ScratchFolder resources_;
  ScratchFolder documents_;
  std::unique_ptr<rt::Runtime> runtime_;
};

}  // namespace tessaly::testing
