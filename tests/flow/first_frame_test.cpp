// The first start shows the splash in its first frame and does the rest once it is shown;
// nothing it sends may leave before the saved progress and verse reports are read, or an
// answer could meet them unread and save over them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "online/verse_reports.h"
#include "runtime/core/files.h"
#include "runtime/http/fake_http.h"
#include "state/progress_list.h"
#include "support/game_fixture.h"

namespace tessaly::testing {
namespace {

const std::vector<std::string> kPlayed = {"43:3:16", "43:3:17", "1:1:1"};

class FirstFrame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    resetProcess();  // the entry runs before any V exists
    settings().set("serverPrefix", "https://www.");
    settings().set("serverDomain", "tessaly.example");
    settings().set("checksumMultiplier", 7);
    settings().set("locationRequestToken", "whereAmI");
  }

  // A player who played a few verses offline: the progress and the reports wait on disk.
  void savePlayedOffline() {
    std::string progress = "[", reports;
    for (const auto& verse : kPlayed) {
      progress += (progress.size() > 1 ? ",\"" : "\"") + verse + "\"";
      reports += "\"" + verse + "\"\n";
    }
    ASSERT_EQ(rt::writeWholeFileAtomic(documents() / "progress.json", progress + "]"), "");
    ASSERT_EQ(rt::writeWholeFileAtomic(documents() / "verse-reports.json", reports), "");
  }
};

TEST_F(FirstFrame, TheWindowsFirstFrameIsTheSplashAndTheRestWaitsBehindIt) {
  entry();
  bool presented = false;
  bool splashShown = false, blueShown = true, newPlayerSaved = true;
  std::size_t sentBeforeShown = 1;
  loop().runFrame(loop().firstFrameAt(), [&] {
    presented = true;
    splashShown = find("name:G_splash") != nullptr;
    blueShown = find("name:startupBackground") != nullptr;
    newPlayerSaved =
        std::filesystem::exists(documents() / "game.json") || std::filesystem::exists(documents() / "progress.json");
    sentBeforeShown = http().requests().size();
  });
  ASSERT_TRUE(presented);
  EXPECT_TRUE(splashShown);
  EXPECT_FALSE(blueShown) << "the start-up background is never the frame shown";
  EXPECT_FALSE(newPlayerSaved) << "a new player's files wait until the splash is on the screen";
  EXPECT_EQ(sentBeforeShown, 0u);
  // Once shown, the start went on within the same frame, before any later input or answer.
  for (const char* file : {"game.json", "progress.json", "counters.json"}) {
    EXPECT_TRUE(std::filesystem::exists(documents() / file)) << file;
  }
  EXPECT_FALSE(http().requests().empty());
}

TEST_F(FirstFrame, NoRequestLeavesBeforeTheSavedProgressAndReportsAreRead) {
  savePlayedOffline();
  // Every request is answered in the very next frame, as fast as a network can.
  struct Seen {
    std::size_t progress, reports;
  };
  std::vector<Seen> atSend;
  http().responder = [&](const std::string&) -> std::optional<rt::HttpResponse> {
    atSend.push_back({P.size(), waitingVerseReports().size()});
    return rt::HttpResponse{.status = 200, .body = R"({"success":true,"result":[["id"],[]]})"};
  };
  entry();
  loop().runFrame(loop().firstFrameAt(), [] {});
  advance(5000);
  ASSERT_FALSE(atSend.empty());
  EXPECT_EQ(atSend.front().reports, kPlayed.size()) << "the first request left with the reports unread";
  for (const auto& seen : atSend) EXPECT_EQ(seen.progress, kPlayed.size()) << "a request left with the progress unread";
  EXPECT_EQ(P.size(), kPlayed.size());
  const std::string saved = rt::readWholeFile(documents() / "progress.json").value_or("");
  for (const auto& verse : kPlayed) EXPECT_NE(saved.find(verse), std::string::npos) << verse;
}

}  // namespace
}  // namespace tessaly::testing
