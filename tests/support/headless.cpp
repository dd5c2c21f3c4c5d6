/*
 * Builds a headless runtime for each test, with scratch folders for documents and configuration, a
 * fake HTTP transport and a driver on top.
 */
#include "support/headless.h"

#include <atomic>
#include <chrono>

#include "runtime/http/fake_http.h"

namespace tessaly::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("tessaly-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void HeadlessTest::SetUp() {
  rt::RuntimeOptions o;
  o.headless = true;
  o.width = width_;
  o.height = height_;
  o.resources = TESSALY_TEST_RESOURCES;
  o.documents = documents_.path();
  o.config = config_.path();  // never the real home's
  runtime_ = std::make_unique<rt::Runtime>(o);
  // Flow tests never reach the network: requests are recorded and answered by the test.
  auto http = std::make_unique<rt::FakeHttp>(runtime_->loop());
  // The raw pointer is taken before the move, as the runtime then owns the transport; it must not
  // be used after TearDown.
  http_ = http.get();
  runtime_->setHttp(std::move(http));
  driver_ = std::make_unique<rt::Driver>(*runtime_);
}

void HeadlessTest::TearDown() {
  // The driver was built on a reference to the runtime, so it goes first.
  driver_.reset();
  runtime_.reset();
}

}  // namespace tessaly::testing
