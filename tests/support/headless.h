#pragma once
// A headless runtime on the virtual clock with a fresh documents folder, for flow tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/driver/driver.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace rt {
class FakeHttp;
}

namespace tessaly::testing {

// A fresh, empty folder under the system's temp folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class HeadlessTest : public ::testing::Test {
 protected:
  explicit HeadlessTest(int width = 540, int height = 960) : width_(width), height_(height) {}
  void SetUp() override;
  void TearDown() override;

  rt::Runtime& app() { return *runtime_; }
  rt::Display& display() { return runtime_->display(); }
  rt::Loop& loop() { return runtime_->loop(); }
  rt::Driver& driver() { return *driver_; }
  void advance(rt::Millis ms) { driver_->advance(ms); }
  // What is on screen, by its text, "name:NAME" or "path:PATH" (as the dump shows it).
  rt::Node* find(const std::string& query) const { return driver_->locate(query); }
  // Taps the middle of what find(query) finds; empty on success, else the reason.
  std::string tap(const std::string& query) { return driver_->tap(query); }
  const std::filesystem::path& documents() const { return documents_.path(); }
  const std::filesystem::path& configFolder() const { return config_.path(); }
  rt::FakeHttp& http() { return *http_; }
  // What the game recorded in its trace: how often a fact, or the details of one kind in order.
  int traced(std::string_view kind, std::string_view detail) const { return runtime_->trace().count(kind, detail); }
  std::vector<std::string> traced(std::string_view kind) const { return runtime_->trace().details(kind); }

 private:
  int width_, height_;
  TempFolder documents_;
  TempFolder config_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<rt::Driver> driver_;
  rt::FakeHttp* http_ = nullptr;
};

}  // namespace tessaly::testing
