#pragma once
// The whole game, headless, with its own HTTP client (libcurl) talking to a real tessaly-server
// on a loopback port: what the account flows against a server need.
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "flow/startup.h"
#include "online/device_secret.h"
#include "runtime/display/display.h"
#include "runtime/http/curl_http.h"
#include "runtime/platform/device.h"
#include "server/running_server.h"
#include "state/saved_files.h"
#include "support/game_fixture.h"

namespace tessaly::testing {

class GameOnAServer : public GameTest {
 protected:
  // The game, as device `deviceId`, talks to the server on `port` from now on.
  void useServer(int port, const std::string& deviceId) {
    port_ = port;
    useTheServer();
    // The game's own client, waiting for open transfers as headless runs do.
    app().setHttp(std::make_unique<rt::CurlHttp>(loop(), rt::CurlHttp::kDefaultTimeout, 100));
    app().device().details().deviceID = deviceId;
  }

  // The settings a deployment against the test server would load at every start.
  void useTheServer() {
    settings().set("serverPrefix", "http://");
    settings().set("serverDomain", "127.0.0.1:" + std::to_string(port_));
    settings().set("checksumMultiplier", 7);
    settings().set("locationRequestToken", "whereAmI");
  }

  // Runs the game's clock a frame at a time, giving the real server real time to answer;
  // `eachFrame` looks at the game after every frame.
  bool runUntil(const std::function<bool()>& done, int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      advance(16);
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  std::function<void()> eachFrame;

  // The record as the device reads it: with the secret it holds, once it holds one.
  nlohmann::json row(const std::string& id, int port = 0) {
    const auto answer = nlohmann::json::parse(
        sendStatement(port ? port : port_, "SELECT * FROM players WHERE id='" + id + "'", deviceHeaders()), nullptr,
        false);
    nlohmann::json out = nlohmann::json::object();
    if (!answer.is_object() || !answer.contains("result") || answer["result"].size() < 2) return out;
    for (std::size_t i = 0; i < answer["result"][0].size(); ++i) out[answer["result"][0][i]] = answer["result"][1][i];
    return out;
  }

  static std::vector<std::pair<std::string, std::string>> deviceHeaders() {
    std::vector<std::pair<std::string, std::string>> headers{{"X-Tessaly-Protocol", "2"}};
    if (auto secret = heldDeviceSecret()) headers.emplace_back("X-Tessaly-Device-Secret", *secret);
    return headers;
  }

  bool sent(const std::string& command) const { return traced("accessDB", command) > 0; }

  // A new start of the program on this machine after the documents folder was emptied: nothing
  // of the last run is left but the device identifier.
  void wipeAndStartAgain() {
    loop().timers().clear();
    loop().transitions().clear();
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().front());
    display().stage().clear();
    display().overlay().clear();
    for (const auto& file : std::filesystem::directory_iterator(documents())) std::filesystem::remove_all(file);
    resetGameRecords();
    useTheServer();
    app().trace().clear();
    entry();
  }

  // The first start of this device, up to its filled record; the record's id.
  std::string firstStart() {
    entry();
    EXPECT_TRUE(runUntil([&] {
      return sent("updateMainGameVariables") && !row(G.DB_id.text()).empty() &&
             row(G.DB_id.text())["ipAddress"] == "127.0.0.1";
    })) << ::testing::PrintToString(commands());
    return G.DB_id.text();
  }

  // The commands sent to the server since this start, in order.
  std::vector<std::string> commands() { return traced("accessDB"); }

  int port_ = 0;
};

}  // namespace tessaly::testing
