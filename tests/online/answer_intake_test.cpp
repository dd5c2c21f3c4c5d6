// How much of a server answer the game takes, and where it reads it: an answer longer than its
// command can honestly be counts as none, and a long one is read off the loop and still whole.
#include "online/answer_intake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "online/access_db.h"
#include "online/verse_reports.h"
#include "online_fixture.h"
#include "runtime/core/off_loop.h"
#include "state/book_counters.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/verse_text.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

constexpr const char* kDevice = "0A1B2C3D-0000-4000-8000-00000000ABCD";

// `rows` rows of the verse_progress table for the device, ids as long as a big table's.
std::string progressRows(std::size_t rows) {
  json result = json::array({json::array({"id", "deviceID", "progress"})});
  std::size_t n = 0;
  for (int chapter = 1; n < rows; ++chapter) {
    for (int book = 1; book <= kBooks && n < rows; ++book) {
      for (int verse = 1; verse <= 24 && n < rows; ++verse, ++n) {
        result.push_back(json::array({100000000 + n, kDevice, verseText(book, chapter, verse)}));
      }
    }
  }
  return json{{"success", true}, {"result", result}}.dump();
}

class AnswerIntake : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    G.deviceID = kDevice;
  }
  void readEverything() {
    advance(1);
    app().offLoop().waitForRunning();
    advance(20);
  }
};

TEST_F(AnswerIntake, AnAnswerLongerThanItsCommandCanBeCountsAsNone) {
  reportVerse("43:3:16");
  ASSERT_EQ(sent(), 1u);
  const std::size_t limit = http().requests()[0].maxBodyBytes;
  EXPECT_GT(limit, 0u) << "the transport stops reading past it";
  // Five megabytes of rows, with success: were it read, the report would count as taken.
  http().answer(0, progressRows(80000));
  readEverything();
  EXPECT_EQ(waitingVerseReports(), std::vector<std::string>{"43:3:16"}) << "still waiting, to be sent again";
}

TEST_F(AnswerIntake, AWholeBibleRestoredIsReadOffTheLoopAndTakenWhole) {
  accessDB(dbParams("restoreProgress"));
  ASSERT_EQ(sent(), 1u);
  const std::string answer = progressRows(31102);
  ASSERT_GT(answer.size(), kAnswerParsedOnTheLoop);
  EXPECT_GE(http().requests()[0].maxBodyBytes, answer.size()) << "the honest answer fits its limit";
  http().answer(0, answer);
  readEverything();
  EXPECT_EQ(P.size(), 31102u);
  EXPECT_EQ(recordsState.countedVerses, 31102);
}

TEST_F(AnswerIntake, AnAnswerThatComesWhileALongOneIsReadIsHandledAfterIt) {
  reportVerse("1:1:1");
  reportVerse("1:1:2");
  ASSERT_EQ(sent(), 2u);
  // Long, but within what a report's answer may be: read off the loop.
  const std::string padded = json{{"success", true}, {"result", {1}}, {"note", std::string(100000, 'x')}}.dump();
  http().answer(0, padded);
  http().answer(1, R"({"success": true, "result": [1]})");
  for (int frame = 0; frame < 3; ++frame) {
    advance(1);
    const auto waiting = waitingVerseReports();
    const bool firstTaken = std::find(waiting.begin(), waiting.end(), "1:1:1") == waiting.end();
    const bool secondTaken = std::find(waiting.begin(), waiting.end(), "1:1:2") == waiting.end();
    EXPECT_TRUE(firstTaken || !secondTaken) << "the second answer was handled before the first";
  }
  readEverything();
  EXPECT_TRUE(waitingVerseReports().empty());
}

}  // namespace
}  // namespace tessaly::testing
