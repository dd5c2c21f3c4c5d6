#pragma once
// A headless game start for the server protocol: fresh V, G with every default, known
// settings, and the scripted HTTP transport in place of the network.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "runtime/http/fake_http.h"
#include "state/gamer_fields.h"
#include "support/game_fixture.h"

namespace tessaly::testing {

inline constexpr int kMultiplier = 7;

class OnlineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setUnsetGamerVariables();
    settings().set("serverPrefix", "https://www.");
    settings().set("serverDomain", "tessaly.example");
    settings().set("checksumMultiplier", kMultiplier);
    settings().set("locationRequestToken", "whereAmI");
    auto fake = std::make_unique<rt::FakeHttp>(loop());
    http_ = fake.get();
    app().setHttp(std::move(fake));
  }

  rt::FakeHttp& http() { return *http_; }
  std::size_t sent() const { return http_->requests().size(); }
  const std::string& url(std::size_t i) const { return http_->requests().at(i).url; }

 private:
  rt::FakeHttp* http_ = nullptr;
};

}  // namespace tessaly::testing
