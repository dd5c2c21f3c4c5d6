// accessDB end to end over the scripted transport: what is sent, when, and what answers do.
#include "online/access_db.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "base/settings.h"
#include "online/db_commands.h"
#include "online/online_state.h"
#include "online/statements.h"
#include "online/url_encode.h"
#include "online_fixture.h"
#include "runtime/core/files.h"

namespace tessaly::testing {
namespace {

// Sends commands through accessDB, reads the requests back from the scripted transport by their
// index, and plays answers or failures into them. What a command did shows in the request URL, in
// the flags of onlineState and G, and in the counter that send ties to the completion function.
// Answers are handled on the loop, so the tests call advance between giving an answer and looking
// at its results.
const char* kDatabase = "https://www.tessaly.example/accessTessaly/accessDatabase.php?";
const char* kWritten = R"({"success":true,"result":[1]})";

class AccessDB : public OnlineTest {
 protected:
  // Sends `command` and returns how many times its completion function ran so far.
  std::shared_ptr<int> send(const std::string& command) {
    // Shared with the completion function, which may run after send has returned, more than once
    // or not at all.
    auto calls = std::make_shared<int>(0);
    accessDB(dbParams(command, [calls] { ++*calls; }));
    return calls;
  }
  bool urlHas(std::size_t i, const std::string& command) const {
    // The expected statement is rebuilt from the state at the time of this call, not of the
    // request, so a field the statement uses must not change between the two.
    return url(i).find(urlencode(buildStatement(*findDBCommand(command)).value())) != std::string::npos;
  }
};

TEST_F(AccessDB, TheRequestCarriesTheStatementAndItsChecksum) {
  G.deviceID = "d 1";
  send("getDB_id");
  ASSERT_EQ(sent(), 1u);
  const std::string statement = "SELECT id, email FROM players WHERE deviceID='d 1'";
  // The checksum counts the statement before URL encoding: 50 characters plus 2 gives 52 times
  // kMultiplier.
  EXPECT_EQ(url(0), kDatabase + ("q=" + urlencode(statement)) +
                        "&checksum=" + std::to_string((statement.size() + 2) * kMultiplier));
  EXPECT_EQ(traced("accessDB"), (std::vector<std::string>{"getDB_id"}));

  send("getLocation");
  // The location request carries the word whereAmI instead of a statement, under the same formula:
  // 8 letters plus 2 is 10.
  EXPECT_EQ(url(1),
            std::string("https://www.tessaly.example/accessTessaly/returnIPandLocation.php?q=whereAmI&checksum=") +
                std::to_string(10 * kMultiplier));
}

TEST_F(AccessDB, TheHostFollowsTheSettingsAndStartGamesPrefix) {
  settings().set("serverDomain", "127.0.0.1:8080");
  settings().set("serverPrefix", "http://");
  send("reportSession");
  EXPECT_TRUE(url(0).starts_with("http://127.0.0.1:8080/accessTessaly/accessDatabase.php?q=")) << url(0);
  onlineState.serverPrefix = "api.";  // a prefix without a scheme is reached over HTTPS
  settings().set("serverDomain", "tessaly.example");
  send("reportSession");
  EXPECT_TRUE(url(1).starts_with("https://api.tessaly.example/")) << url(1);
}

TEST_F(AccessDB, TheSameRecordWithin250msIsSentOnce) {
  const auto params = dbParams("reportSession");
  accessDB(params);
  // The window includes its last millisecond: at 250 ms the record is dropped, at 251 it goes out.
  // The dropped call does not start the window anew, or the third call, 1 ms after it, would be
  // dropped too.
  advance(250);
  accessDB(params);
  EXPECT_EQ(sent(), 1u);
  advance(1);
  accessDB(params);
  EXPECT_EQ(sent(), 2u);
  accessDB(dbParams("reportSession"));  // a fresh record naming the same command passes
  advance(1);
  accessDB(dbParams("reportSession"));
  EXPECT_EQ(sent(), 4u);
}

TEST_F(AccessDB, CommandsThatCannotBeSentSendNothing) {
  const auto unknown = dbParams("getEverything");
  accessDB(unknown);
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(onlineState.lastParams.get(), unknown.get());  // the guard still took its time and record
  EXPECT_EQ(onlineState.lastTimeAccessedDatabase, loop().now());
  accessDB(dbParams(""));  // the unused positions have no name to be reached by

  // An id of 0 means the device has no record yet. These four commands need one, and the 1000 ms
  // wait shows that their completion does not come late either.
  G.DB_id = "0";
  for (const char* command :
       {"getBestFinishedAccuracy", "setBestFinishedAccuracy", "rankPlayersAndReturnMyRank", "rankPlayersAndGetRange"}) {
    const auto calls = send(command);
    advance(1000);
    EXPECT_EQ(*calls, 0) << command;
  }
  EXPECT_EQ(sent(), 0u);
  EXPECT_TRUE(onlineState.afterAccessingDBgoHere.empty());

  send("updateMainGameVariables");  // not marked: sent, naming record 0
  ASSERT_EQ(sent(), 1u);
  EXPECT_TRUE(url(0).find(urlencode("WHERE id='0'")) != std::string::npos);

  settings().set("checksumMultiplier", 0);
  // A multiplier of 0 stops even a command that needs no record, again without running its
  // completion.
  const auto unsent = send("reportSession");
  advance(1000);
  EXPECT_EQ(sent(), 1u);
  EXPECT_EQ(*unsent, 0);
}

TEST_F(AccessDB, SendTimeEffects) {
  // No request is answered in this test, so the changes below come from sending alone.
  send("restoreDeviceRecord");
  EXPECT_EQ(G.agreeToTerms, "yes");
  const auto saved = nlohmann::json::parse(rt::readWholeFile(documents() / "game.json").value_or(""), nullptr, false);
  EXPECT_EQ(saved.value("agreeToTerms", ""), "yes");
  EXPECT_NE(driver().find("Restoring Game..."), nullptr);

  send("updateMainGameVariables");
  EXPECT_EQ(onlineState.gettingRanking, "");  // only for a registered player
  G.registration = 1;
  send("updateMainGameVariables");
  EXPECT_EQ(onlineState.gettingRanking, "preparingforbusy");
  send("getTopPlayerFromCronRank");
  EXPECT_EQ(onlineState.gettingRanking, "busy");
  // Cleared so that the next busy can only come from rankPlayersAndGetRange, which needs a record
  // id other than 0 to be sent.
  onlineState.gettingRanking = "";
  G.DB_id = "5";
  send("rankPlayersAndGetRange");
  EXPECT_EQ(onlineState.gettingRanking, "busy");
}

TEST_F(AccessDB, WithoutConnectionTheAnswerHandlerRunsBlankAfter70ms) {
  http().online = false;
  onlineState.noDBrecordYet = "";
  const auto calls = send("reportProgress");
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(onlineState.webListenerString, "No Network Connection");
  // The handler is due at 70 ms, so at 69 the completion must not have run, while noInternet is
  // already set.
  advance(69);
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(onlineState.noInternet, 1);
  advance(1);
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(onlineState.dbWebListenerString, " ");
  advance(2000);
  EXPECT_EQ(sent(), 0u);  // no branch ran: reportProgress would have sent the record update
  EXPECT_EQ(*calls, 1);

  http().online = true;
  send("reportSession");
  EXPECT_EQ(onlineState.webListenerString, " ");
  EXPECT_EQ(onlineState.noInternet, 1);  // stays for the run
}

TEST_F(AccessDB, AnswersThatRunNoBranchStillRunTheCompletion) {
  // The first body reports success and a result, yet its error field must stop the branch.
  struct Case {
    const char* what;
    std::string body;
    bool transportError;
  } cases[] = {
      {"refused checksum", R"({"success":true,"result":[1],"error":"InvalidChecksumException"})", false},
      {"not JSON", "<html>502</html>", false},
      {"empty", "", false},
      {"a JSON list", "[1]", false},
      {"transport error", "", true},
  };
  for (const auto& c : cases) {
    const std::size_t before = sent();
    const auto calls = send("reportProgress");
    if (c.transportError) {
      http().fail(before, "no answer within 30000 ms");
    } else {
      http().answer(before, c.body);
    }
    // Long enough for a follow-up command, which would come 1 ms after the answer is handled.
    advance(10);
    EXPECT_EQ(*calls, 1) << c.what;
    EXPECT_EQ(sent(), before + 1) << c.what;  // reportProgress's branch would send an update
    EXPECT_EQ(onlineState.dbWebListenerString, c.body) << c.what;
  }
}

TEST_F(AccessDB, BranchesOfTheProtocolStartTheNextCommand) {
  send("reportProgress");
  http().answer(0, kWritten);
  // The first step handles the answer; the second reaches the next command, due 1 ms later.
  advance(1);
  ASSERT_EQ(sent(), 1u);
  advance(1);
  ASSERT_EQ(sent(), 2u);
  EXPECT_TRUE(urlHas(1, "updateMainGameVariables"));

  send("reportPurchase");
  // Request 1, the update, stays unanswered until later, so the purchase is request 2 and its
  // follow-up request 3.
  http().answer(2, kWritten);
  advance(1);
  advance(1);
  ASSERT_EQ(sent(), 4u);
  EXPECT_TRUE(urlHas(3, "sumTotalPurchase"));

  G.registration = 1;
  http().answer(1, kWritten);  // the update's answer leads to the ranking after a second
  advance(1);
  // The second runs from the handling of the answer, not from when it was given, so the ranking is
  // absent after 1000 ms and present after 1002.
  advance(999);
  EXPECT_EQ(sent(), 4u);
  advance(2);
  ASSERT_EQ(sent(), 5u);
  EXPECT_TRUE(urlHas(4, "getTopPlayerFromCronRank"));

  // An answer that did not write: success false, or an empty result.
  send("reportProgress");
  http().answer(5, R"({"success":false,"result":[1]})");
  send("reportPurchase");
  http().answer(6, R"({"success":true,"result":[]})");
  advance(10);
  EXPECT_EQ(sent(), 7u);
}

TEST_F(AccessDB, TheAddressAnswerUpdatesTheRecordOnlyOutsideTheRecordFlows) {
  // Either flag alone holds the update back: YES with 0 and empty with 1 end at one request, and
  // empty with 0 gives two.
  const char* flags[][2] = {{"YES", "0"}, {"", "1"}, {"", "0"}};
  for (const auto& [noRecord, noPrompt] : flags) {
    onlineState.noDBrecordYet = noRecord;
    onlineState.noPromptToRestore = std::stoi(noPrompt);
    const std::size_t before = sent();
    send("sendIPandCountry");
    http().answer(before, kWritten);
    advance(1);
    advance(10);
    EXPECT_EQ(sent(), before + (onlineState.noDBrecordYet.empty() && onlineState.noPromptToRestore == 0 ? 2 : 1))
        << noRecord << noPrompt;
  }
}

TEST_F(AccessDB, TheCompletionOfTheLatestCallAnswersForBoth) {
  // One completion is held for both requests: the second send replaces the first's, and each
  // answer then runs it, giving 0 and 2.
  auto first = send("reportSession");
  auto second = send("reportSession");
  http().answer(0, kWritten);
  http().answer(1, kWritten);
  advance(1);
  EXPECT_EQ(*first, 0);
  EXPECT_EQ(*second, 2);
}

TEST_F(AccessDB, TheRestoreAnswerSkipsTheCompletion) {
  auto restored = send("restoreDeviceRecord");
  // This answer reaches the restore's own branch, which leaves the completion out. The failed
  // request below reaches no branch, so its completion runs.
  http().answer(0, R"({"success":true,"result":[["id"],["12"]]})");
  advance(1);
  EXPECT_EQ(*restored, 0);
  auto failed = send("restoreDeviceRecord");
  http().fail(1, "unreachable");
  advance(1);
  EXPECT_EQ(*failed, 1);
}

}  // namespace
}  // namespace tessaly::testing
