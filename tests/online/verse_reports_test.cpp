// Verses completed while the server cannot be reached wait on the device and arrive, once
// each, when it answers again, in this run or a later one.
#include "online/verse_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.h"
#include "runtime/core/files.h"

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

TEST_F(VerseReports, ReportsMadeOfflineArriveOnceTheServerAnswersAgain) {
  for (const char* verse : {"43:1:1", "43:1:2", "43:1:3"}) reportVerse(verse);
  ASSERT_EQ(reportedFrom(0), (std::vector<std::string>{"43:1:1", "43:1:2", "43:1:3"}));
  for (std::size_t i = 0; i < 3; ++i) http().fail(i, "no connection");
  advance(100);
  EXPECT_EQ(waitingVerseReports().size(), 3u);
  EXPECT_EQ(savedFile(), R"(["43:1:1","43:1:2","43:1:3"])");

  // Still no server at the first retry: the pause before the next one doubles.
  std::size_t retry = sent();
  advance(30000);
  ASSERT_EQ(reportedFrom(retry).size(), 3u);
  for (std::size_t i = retry; i < sent(); ++i) http().fail(i, "no connection");
  retry = sent();
  advance(1);  // the failures come in with the next frame
  advance(59000);
  EXPECT_EQ(reportedFrom(retry), std::vector<std::string>{});
  advance(1200);

  // Then the server answers again; one answer is lost on the way back and is sent again.
  ASSERT_EQ(reportedFrom(retry), (std::vector<std::string>{"43:1:1", "43:1:2", "43:1:3"}));
  http().answer(retry, kAcknowledged);
  http().fail(retry + 1, "connection reset");
  http().answer(retry + 2, kAcknowledged);
  advance(100);
  EXPECT_EQ(waitingVerseReports(), std::vector<std::string>{"43:1:2"});
  const std::size_t again = sent();
  advance(30100);
  ASSERT_EQ(reportedFrom(again), std::vector<std::string>{"43:1:2"});
  http().answer(sent() - 1, kAcknowledged);
  advance(100);
  EXPECT_TRUE(waitingVerseReports().empty());
  EXPECT_EQ(savedFile(), "[]");
  const std::size_t after = sent();
  advance(600000);
  EXPECT_EQ(reportedFrom(after), std::vector<std::string>{}) << "nothing is sent twice once acknowledged";
}

TEST_F(VerseReports, ReportsLeftByAnEarlierRunAreReadBackAndSent) {
  ASSERT_EQ(rt::writeWholeFileAtomic(documents() / "verse-reports.json", R"(["1:1:1", 5, "not a verse", "66:22:21"])"),
            "");
  loadWaitingVerseReports();
  EXPECT_EQ(waitingVerseReports(), (std::vector<std::string>{"1:1:1", "66:22:21"}));
  sendWaitingVerseReports();
  sendWaitingVerseReports();  // those on their way are not sent again
  EXPECT_EQ(reportedFrom(0), (std::vector<std::string>{"1:1:1", "66:22:21"}));
}

}  // namespace
}  // namespace tessaly::testing
