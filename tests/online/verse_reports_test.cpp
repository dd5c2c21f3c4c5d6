// Verses completed while the server cannot be reached wait on the device and arrive, once
// each, when it answers again, in this run or a later one: with a scripted transport, and with
// the game's own client against a real tessaly-server on both storages.
#include "online/verse_reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_on_a_server.h"
#include "online/online_state.h"
#include "online_fixture.h"
#include "runtime/core/files.h"
#include "runtime/http/curl_http.h"
#include "server/backend_fixture.h"
#include "server/running_server.h"

namespace tessaly::testing {
namespace {

const std::string kAcknowledged = R"({"success": true, "result": []})";

class VerseReports : public OnlineTest {
 protected:
  // The verse each report request since `first` carries, in order.
  std::vector<std::string> reportedFrom(std::size_t first) const {
    std::vector<std::string> verses;
    for (std::size_t i = first; i < sent(); ++i) {
      const std::string& u = url(i);
      const auto at = u.find("verse%5Fprogress");
      if (at == std::string::npos) continue;
      const auto value = u.rfind("%27%29");  // the last literal: ... '43:1:1')
      const auto open = u.rfind("%27", value - 1);
      verses.push_back(decode(u.substr(open + 3, value - open - 3)));
    }
    return verses;
  }
  static std::string decode(std::string s) {
    for (std::size_t p; (p = s.find("%3A")) != std::string::npos;) s.replace(p, 3, ":");
    return s;
  }
  std::string savedFile() const { return rt::readWholeFile(documents() / "verse-reports.json").value_or(""); }
};

// A passage's verses go in together: each new one is added once, in order, and each is sent.
TEST_F(VerseReports, APassagesVersesWaitInTheFileOnceEachAndAreEachSent) {
  reportVerse("43:1:2");
  const std::size_t passage = sent();
  reportVerses({"43:1:1", "43:1:2", "43:1:3"});
  EXPECT_EQ(reportedFrom(passage), (std::vector<std::string>{"43:1:1", "43:1:2", "43:1:3"}));
  EXPECT_EQ(savedFile(), "\"43:1:2\"\n\"43:1:1\"\n\"43:1:3\"\n");
  EXPECT_EQ(waitingVerseReports(), (std::vector<std::string>{"43:1:2", "43:1:1", "43:1:3"}));
}

TEST_F(VerseReports, ReportsMadeOfflineArriveOnceTheServerAnswersAgain) {
  for (const char* verse : {"43:1:1", "43:1:2", "43:1:3"}) reportVerse(verse);
  ASSERT_EQ(reportedFrom(0), (std::vector<std::string>{"43:1:1", "43:1:2", "43:1:3"}));
  for (std::size_t i = 0; i < 3; ++i) http().fail(i, "no connection");
  advance(100);
  EXPECT_EQ(waitingVerseReports().size(), 3u);
  EXPECT_EQ(savedFile(), "\"43:1:1\"\n\"43:1:2\"\n\"43:1:3\"\n");

  // Still no server at the first retry, where one report asks for all: the pause before the
  // next one doubles.
  std::size_t retry = sent();
  advance(30000);
  ASSERT_EQ(reportedFrom(retry), std::vector<std::string>{"43:1:1"});
  http().fail(retry, "no connection");
  retry = sent();
  advance(1);  // the failure comes in with the next frame
  advance(59000);
  EXPECT_EQ(reportedFrom(retry), std::vector<std::string>{});
  advance(1200);

  // Then the server answers again: once the first is taken the others follow; one answer is
  // lost on the way back and is sent again.
  ASSERT_EQ(reportedFrom(retry), std::vector<std::string>{"43:1:1"});
  http().answer(retry, kAcknowledged);
  advance(100);
  ASSERT_EQ(reportedFrom(retry + 1), (std::vector<std::string>{"43:1:2", "43:1:3"}));
  EXPECT_EQ(savedFile(), "\"43:1:2\"\n\"43:1:3\"\n");
  http().answer(retry + 2, kAcknowledged);
  advance(100);
  http().fail(retry + 1, "connection reset");
  advance(100);
  EXPECT_EQ(waitingVerseReports(), std::vector<std::string>{"43:1:2"});
  const std::size_t again = sent();
  advance(30100);
  ASSERT_EQ(reportedFrom(again), std::vector<std::string>{"43:1:2"});
  http().answer(sent() - 1, kAcknowledged);
  advance(100);
  EXPECT_TRUE(waitingVerseReports().empty());
  EXPECT_EQ(savedFile(), "");
  const std::size_t after = sent();
  advance(600000);
  EXPECT_EQ(reportedFrom(after), std::vector<std::string>{}) << "nothing is sent twice once acknowledged";
}

TEST_F(VerseReports, ReportsLeftByAnEarlierRunAreReadBackAndSent) {
  ASSERT_EQ(rt::writeWholeFileAtomic(documents() / "verse-reports.json", R"(["1:1:1", 5, "not a verse", "66:22:21"])"),
            "");
  loadWaitingVerseReports();
  EXPECT_EQ(waitingVerseReports(), (std::vector<std::string>{"1:1:1", "66:22:21"}));
  EXPECT_EQ(savedFile(), "\"1:1:1\"\n\"66:22:21\"\n") << "the list of an earlier version, now a report a line";
  sendWaitingVerseReports();
  sendWaitingVerseReports();  // those on their way are not sent again
  EXPECT_EQ(reportedFrom(0), (std::vector<std::string>{"1:1:1", "66:22:21"}));
}

TEST_F(VerseReports, TheEndOfALineBeingAddedWhenTheGameStoppedIsDropped) {
  // "43:1:12" was being added: only "43:1:1 had reached the disk, a verse of its own.
  ASSERT_EQ(rt::writeWholeFileAtomic(documents() / "verse-reports.json", "\"1:1:1\"\n5\n\"43:1:1"), "");
  loadWaitingVerseReports();
  EXPECT_EQ(waitingVerseReports(), std::vector<std::string>{"1:1:1"});
  reportVerse("2:2:2");
  EXPECT_EQ(savedFile(), "\"1:1:1\"\n\"2:2:2\"\n") << "the next report starts a line of its own";
  loadWaitingVerseReports();
  EXPECT_EQ(waitingVerseReports(), (std::vector<std::string>{"1:1:1", "2:2:2"}));
}

TEST_F(VerseReports, AnEarlierListThatNoLongerReadsIsKeptAsideAndItsVersesStillArrive) {
  // A list of an earlier version cut short, with reports added after it by a later run.
  const std::string damaged = "[\"1:1:1\", \"1:1:2\", \"43:3:1\"\n\"43:3:16\"\n\"1:1:1\"\n";
  ASSERT_EQ(rt::writeWholeFileAtomic(documents() / "verse-reports.json", damaged), "");
  loadWaitingVerseReports();
  const std::vector<std::string> all{"1:1:1", "1:1:2", "43:3:1", "43:3:16"};
  EXPECT_EQ(waitingVerseReports(), all);
  EXPECT_EQ(savedFile(), "\"1:1:1\"\n\"1:1:2\"\n\"43:3:1\"\n\"43:3:16\"\n");
  auto keptCopies = [&] {
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(documents())) {
      if (e.path().filename().string().starts_with("verse-reports.json.unreadable-")) kept.push_back(e.path());
    }
    return kept;
  };
  const auto kept = keptCopies();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(rt::readWholeFile(kept[0]), damaged) << "kept byte for byte";

  sendWaitingVerseReports();
  EXPECT_EQ(reportedFrom(0), all);
  loadWaitingVerseReports();
  EXPECT_EQ(waitingVerseReports(), all) << "a later start reads the same";
  EXPECT_EQ(keptCopies().size(), 1u);
}

class VerseReportsOnTheServer : public GameOnAServer, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    GameOnAServer::SetUp();
    if (const std::string why = backendUnavailable(GetParam()); !why.empty()) GTEST_SKIP() << why;
    BackendStorage storage = openBackend(GetParam(), folder_.path());
    ASSERT_TRUE(storage.database) << storage.problem;
    database_ = std::move(storage.database);
    connection_ = std::move(storage.connection);
    serverSettings_ = std::move(storage.serverSettings);
    serverSettings_.push_back("rankingRefreshSeconds=0");
    for (const char* table : {"verse_progress", "player_secrets", "players"}) {
      connection_->execute(std::string("DELETE FROM ") + table);
    }
    // The device's row, made at a start before the secrets: reports are taken for a device that has one.
    connection_->execute("INSERT INTO players (deviceID) VALUES ('offline-device')");
    setUnsetGamerVariables();
    G.deviceID = "offline-device";
    settings().set("serverPrefix", "http://");
    settings().set("serverDomain", "127.0.0.1:1");  // nobody answers there
    settings().set("checksumMultiplier", kMultiplier);
    app().setHttp(std::make_unique<rt::CurlHttp>(loop(), rt::CurlHttp::kDefaultTimeout, 100));
  }

  bool noneOnTheirWay() const { return onlineState.verseReportsOnTheirWay.empty(); }
  TableRows stored() {
    return connection_->run("SELECT deviceID, progress FROM verse_progress ORDER BY progress", {}).rows;
  }

  TempFolder folder_;
  std::vector<std::string> serverSettings_;
  std::unique_ptr<server::Database> database_;
  std::unique_ptr<server::Connection> connection_;
};

TEST_P(VerseReportsOnTheServer, VersesPlayedOfflineArriveOnceAfterTheServerReturns) {
  for (const char* verse : {"43:1:1", "43:1:2", "43:1:3"}) reportVerse(verse);
  ASSERT_TRUE(runUntil([&] { return noneOnTheirWay(); }));
  ASSERT_EQ(waitingVerseReports().size(), 3u);

  RunningServer server(serverSettings_);
  ASSERT_TRUE(server.started()) << server.problem();
  // One report had reached the server before, but its answer was lost on the way back.
  ASSERT_NE(server.send("INSERT INTO verse_progress (deviceID, progress) VALUES ('offline-device', '43:1:2')")
                .find("\"success\":true"),
            std::string::npos);
  settings().set("serverDomain", "127.0.0.1:" + std::to_string(server.port()));
  advance(30000);  // the next retry
  ASSERT_TRUE(runUntil([&] { return waitingVerseReports().empty() && noneOnTheirWay(); })) << server.log();
  const TableRows once{{"offline-device", "43:1:1"}, {"offline-device", "43:1:2"}, {"offline-device", "43:1:3"}};
  EXPECT_EQ(stored(), once);

  // A later start finds a report still listed whose acknowledgement came as the program stopped.
  ASSERT_EQ(rt::writeWholeFileAtomic(documents() / "verse-reports.json", R"(["43:1:3"])"), "");
  loadWaitingVerseReports();
  sendWaitingVerseReports();
  ASSERT_TRUE(runUntil([&] { return waitingVerseReports().empty() && noneOnTheirWay(); })) << server.log();
  EXPECT_EQ(stored(), once);
}

INSTANTIATE_TEST_SUITE_P(Backends, VerseReportsOnTheServer, ::testing::Values(Backend::Sqlite, Backend::MariaDb),
                         backendName);

}  // namespace
}  // namespace tessaly::testing
