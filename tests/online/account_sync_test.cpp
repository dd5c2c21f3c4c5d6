// The answers of account synchronisation and location, played by the scripted transport.
#include "flow/account_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "online/access_db.h"
#include "online/db_answer.h"
#include "online/db_commands.h"
#include "online/location.h"
#include "online/online_state.h"
#include "online_fixture.h"
#include "runtime/core/off_loop.h"
#include "state/book_counters.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/saved_files.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

// Plays database and location answers into the account commands and checks what they change in G,
// P and C and which command they send next. A test sends a command, then answers the newest
// request with answerLast, which also runs the loop far enough for the follow-up to go out, so a
// chain is tested by answering link after link. Requests are recognised by the text of their URL.
// Answer bodies are built here: a table is a list of rows whose first row names the columns, so a
// table with that row alone means that nothing was found.
json table(const std::vector<std::vector<json>>& rows) {
  json out = json::array();
  for (const auto& row : rows) out.push_back(json(row));
  return out;
}

// The result can be a table for a query, a list holding 1 for a write that took effect, or an
// object for the location.
std::string ok(const json& result) { return json{{"success", true}, {"result", result}}.dump(); }

class AccountSync : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    G.deviceID = "dev-1";
    // With 0, a device without a row goes through its iOSplayerID before a record is created.
    // Tests that set 1 get createRecord straight from the empty answer.
    effectsState.isAndroid = 0;
    processFlags.finallyFinishedInit = true;
  }
  // The command of request i, from its statement (or the location path).
  std::string command(std::size_t i) const {
    const std::string& u = url(i);
    if (u.find("returnIPandLocation") != std::string::npos) return "getLocation";
    // The texts are compared with the encoded URL, so they are spelled in its encoding, down to
    // %5F for the underscore. A change in urlencode or in the start of a statement makes a request
    // come out under another name, or as other.
    for (const char* prefix :
         {"SELECT+id%2C+email+FROM+players+WHERE+deviceID", "INSERT+INTO+players+", "SELECT+%2A+FROM+players",
          "SELECT+id%2C+email+FROM+players+WHERE+iOSplayerID", "SELECT+%2A+FROM+verse%5Fprogress"}) {
      if (u.find(prefix) != std::string::npos) {
        // The words looked for here are in the matched prefix, not in the URL, where deviceID
        // could also stand in a later part of the statement.
        if (std::string(prefix).find("deviceID") != std::string::npos) return "getDB_id";
        if (std::string(prefix).find("INSERT") != std::string::npos) return "createRecord";
        if (std::string(prefix).find("iOSplayerID") != std::string::npos) return "findIDfromIOSplayerID";
        if (std::string(prefix).find("verse") != std::string::npos) return "restoreProgress";
        return "restoreDeviceRecord";
      }
    }
    for (const char* set : {"UPDATE+players+SET+dateLastPlayed%3DCURDATE%28%29%2C+timeLastPlayed%3DCURTIME%28%29%2C+"
                            "localTimeLastPlayed%3D%27"}) {
      if (u.find(set) != std::string::npos) {
        // Both updates open with the same assignments. The full one is told apart by having both
        // deviceID and blanksAttempted; without either of them the request counts as
        // createFirstFields.
        return u.find("deviceID%3D") != std::string::npos && u.find("blanksAttempted") != std::string::npos
                   ? "updateMainGameVariables"
                   : "createFirstFields";
      }
    }
    // Reached only by requests that matched nothing above, so the order of the checks decides the
    // name when a URL holds several of these texts.
    if (u.find("ipAddress") != std::string::npos) return "sendLocation";
    // The %3D, an encoded equals sign, asks for the column being assigned, not merely named.
    if (u.find("bestFinishedAccuracy%3D") != std::string::npos) return "setBestFinishedAccuracy";
    if (u.find("sum%28amount%29") != std::string::npos) return "sumTotalPurchase";
    return "other";
  }
  std::vector<std::string> commandsFrom(std::size_t first) const {
    std::vector<std::string> out;
    for (std::size_t i = first; i < sent(); ++i) out.push_back(command(i));
    return out;
  }
  // At least one request must have been sent, since sent() is unsigned and 0 - 1 would wrap to a
  // huge index. The call moves the loop by 21 ms in all, which tests of delays have to count in.
  void answerLast(const std::string& body) {
    http().answer(sent() - 1, body);
    advance(1);  // the answer comes in the next frame,
    app().offLoop().waitForRunning();
    advance(0);   // or, a long one, once it is read off the loop;
    advance(20);  // and the command after it 1 ms later
  }
  // Answers every other alert that comes first (the reminders' question) with its last button.
  void dismissAllBut(const std::string& title) {
    // Gives up silently after 20 steps, 100 ms of loop time, so the caller has to check that the
    // wanted alert is there.
    for (int step = 0; step < 20; ++step) {
      advance(5);
      if (!app().native().alertShowing()) continue;
      if (app().native().topAlertTitle() == title) return;
      app().native().answerTopAlert(app().native().topAlertButtons().back());
    }
  }
  // The player's row, as restoreDeviceRecord answers it.
  std::string restoreAnswer(const std::map<std::string, json>& columns) {
    // The id comes from G.DB_id, which must be set before the call: a row with another id is not
    // taken over. Names and values are pushed in pairs, so they stay aligned whatever order the
    // map gives.
    std::vector<json> names{"id"}, values{G.DB_id.text()};
    for (const auto& [name, value] : columns) {
      names.push_back(name);
      values.push_back(value);
    }
    return ok(table({names, values}));
  }
};

TEST_F(AccountSync, TheRestoreKeepsTheLargerCountersAndRestartsTwoSecondsLater) {
  G.DB_id = "12";
  G.score = 100;
  G.level = 4;
  G.lives = 2;
  G.goldCoins = 90;
  G.screensPlayed = 30;
  G.bibleNavigationUnlocked = 0;
  accessDB(dbParams("restoreDeviceRecord"));
  // Counters take the larger side whether the column is text or a number: score stays 100 against
  // 99.5, level rises from 4 to 7, lives from 2 to 5, and goldCoins stays 90 against 80. Text that
  // is no number, like abc for screensPlayed, leaves the device's value.
  answerLast(restoreAnswer({{"score", "99.5"},
                            {"level", 7},
                            {"lives", "5"},
                            {"goldCoins", "80"},
                            {"screensPlayed", "abc"},
                            {"bookNumber", "2"},
                            {"rating", "Yes"},
                            {"buyer", "1"},
                            {"facebook_ID", "12"},
                            {"amountSpent", "4.97"}}));
  EXPECT_EQ(G.score.number(), 100);
  EXPECT_EQ(G.level.number(), 7);
  EXPECT_EQ(G.lives.number(), 5);
  EXPECT_EQ(G.goldCoins.number(), 90);
  EXPECT_EQ(G.screensPlayed.number(), 30);
  // The answer has no such column; the restore itself sets the value.
  EXPECT_EQ(G.bibleNavigationUnlocked.number(), 2);
  EXPECT_EQ(G.bookNumber.number(), 2);
  EXPECT_EQ(G.rating.text(), "Yes");
  EXPECT_EQ(G.buyer.json(), json("1"));  // as it comes
  EXPECT_EQ(G.facebook_ID.text(), "0");  // too short to be an id
  EXPECT_EQ(G.amountSpent.number(), 4.97);
  EXPECT_TRUE(processFlags.justRestoredGame);
  // Request 0 is the restore, so the list starts at 1.
  EXPECT_EQ(commandsFrom(1), (std::vector<std::string>{"restoreProgress", "updateMainGameVariables"}));
}

// "Email" is the e-mail screen's registration, "email" Sign in with Apple's, "FB" Facebook's.
// A new row's code is 0 and a Facebook login empties it; any other code still waits for the
// player to confirm the address.
TEST_F(AccountSync, TheRowsRegistrationCountsForEveryWayUnlessACodeWaits) {
  // A waiting code holds back both spellings of email, as 9 and a7f3 show, but not FB, which
  // registers even with 123. Null, empty text and 0, as text or number, count as no code. A
  // missing or unknown auth_type does not register, even with an empty code.
  struct Case {
    json authType, code;
    int registered;
  } cases[] = {
      {"FB", "123", 1},  {"FB", nullptr, 1}, {"email", "", 1},  {"email", "0", 1}, {"email", nullptr, 1},
      {"email", "9", 0}, {"Email", "", 1},   {"Email", "0", 1}, {"Email", 0, 1},   {"Email", "a7f3", 0},
      {nullptr, "", 0},  {"", "", 0},        {"Google", "", 0},
  };
  for (const auto& c : cases) {
    // An earlier case may have registered the player, which would hide a later one that fails to.
    G.registration = 0;
    G.auth_type = "";
    G.DB_id = "12";
    accessDB(dbParams("restoreDeviceRecord"));
    answerLast(restoreAnswer({{"auth_type", c.authType}, {"emailValidationCode", c.code}}));
    EXPECT_EQ(G.registration.number(), c.registered) << c.authType << " " << c.code;
    advance(300);
  }
}

TEST_F(AccountSync, ARestoreAnswerForAnotherRecordTakesNothingButStillRestarts) {
  G.DB_id = "12";
  G.score = 1;
  accessDB(dbParams("restoreDeviceRecord"));
  // Row 13 does not match record 12, so its score of 500 is ignored. No restoreProgress follows
  // either, only the update.
  answerLast(ok(table({{"id", "score"}, {"13", "500"}})));
  EXPECT_EQ(G.score.number(), 1);
  EXPECT_FALSE(processFlags.restoringGame);
  EXPECT_EQ(commandsFrom(1), std::vector<std::string>{"updateMainGameVariables"});
}

TEST_F(AccountSync, WithoutGameCenterTheRecordIsCreatedAfterSevenChecksASecondApart) {
  // An empty id means Game Center has not said yet who is signed in, so the lookup's empty answer
  // starts the checks instead of creating a record.
  G.iOSplayerID = "";
  accessDB(dbParams("getDB_id"));
  answerLast(ok(table({{"id", "email"}})));
  // Seven checks a second apart span six seconds, as the first is made at once. With the 21 ms of
  // answerLast this stops at 5981 ms, and the next step passes the mark at 6011 ms.
  advance(5960);
  EXPECT_EQ(commandsFrom(1), std::vector<std::string>{});
  advance(30);
  EXPECT_EQ(commandsFrom(1), std::vector<std::string>{"createRecord"});
  EXPECT_EQ(onlineState.noDBrecordYet, "YES");
}

// Game Center's "none" means nobody is signed in; looking records up by it would offer this
// player the game of every other player without Game Center.
TEST_F(AccountSync, NobodySignedInToGameCenterCreatesARecordAtOnce) {
  // Unlike the empty id, this one is a definite answer, so createRecord goes out within the 21 ms
  // of answerLast.
  G.iOSplayerID = "none";
  accessDB(dbParams("getDB_id"));
  answerLast(ok(table({{"id", "email"}})));
  EXPECT_EQ(commandsFrom(1), std::vector<std::string>{"createRecord"});
}

TEST_F(AccountSync, AGameCenterPlayerWithARecordElsewhereIsAskedToRestore) {
  G.iOSplayerID = "G:1234";
  accessDB(dbParams("getDB_id"));
  answerLast(ok(table({{"id", "email"}})));
  ASSERT_EQ(commandsFrom(1), std::vector<std::string>{"findIDfromIOSplayerID"});
  answerLast(ok(table({{"id", "email"}, {"77", "a@b"}})));
  // The id found is only an offer. DB_id stays 0 while the question is open and becomes 77 once
  // the player's choice leads to the restore.
  EXPECT_EQ(G.offeredDB_id.text(), "77");
  EXPECT_EQ(G.DB_id.text(), "0");
  ASSERT_TRUE(app().native().alertShowing());
  EXPECT_EQ(app().native().topAlertTitle(), "New Game");
  EXPECT_EQ(onlineState.noPromptToRestore, 1);
  ASSERT_EQ(driver().answer("Start Over"), "");
  advance(2);
  ASSERT_EQ(driver().answer("No"), "");  // "No" restores after all
  advance(2);
  EXPECT_EQ(commandsFrom(2).back(), "restoreDeviceRecord");
  EXPECT_TRUE(processFlags.restoringGame);
  EXPECT_EQ(G.DB_id.text(), "77");
}

TEST_F(AccountSync, AnAnswerThatSaysNothingAboutTheRowsCreatesNoSecondRecord) {
  for (const std::string& body : {std::string(R"({"success":false,"error":"the statement did not run"})"),
                                  std::string(R"({"success":true})"), std::string("not json")}) {
    const std::size_t before = sent();
    // An empty table would create a record at once on this path, so a body mistaken for one would
    // show up as a second request.
    effectsState.isAndroid = 1;
    accessDB(dbParams("getDB_id"));
    answerLast(body);
    advance(10);
    EXPECT_EQ(sent(), before + 1) << body;
  }
}

TEST_F(AccountSync, RestoredProgressAddsVersesNotYetListedAndCountsTheWholeList) {
  // The verse already listed and the repeated 1:1:1 are each kept once, and the malformed and null
  // entries are skipped, which leaves two. The number before the first colon picks the counter in
  // C, so 43:3:16 counts in C[43].
  P.add("43:3:16");
  accessDB(dbParams("restoreProgress"));
  answerLast(ok(table({{"id", "deviceID", "progress"},
                       {"1", "dev-1", "43:3:16"},
                       {"2", "dev-1", "1:1:1"},
                       {"3", "dev-1", "1:1:1"},
                       {"4", "dev-1", "nonsense"},
                       {"5", "dev-1", nullptr}})));
  EXPECT_EQ(P.entries(), (std::vector<std::string>{"43:3:16", "1:1:1"}));
  EXPECT_EQ(C[43], 1) << "a verse listed before the restore still counts";
  EXPECT_EQ(C[1], 1);
  EXPECT_EQ(recordsState.countedVerses, 2);
}

// A restore that brings nothing back must leave the server's game as it is: no update is
// sent, and the player can try again or go on without it.
TEST_F(AccountSync, AFailedRestoreTakesNothingSendsNothingAndCanBeTriedAgain) {
  // A refusal, a body that is not JSON and a table without a row must all be treated as a failed
  // restore.
  for (const std::string& failure : {json{{"success", false}, {"result", "Database error"}}.dump(),
                                     std::string("<html>Bad Gateway</html>"), ok(table({{"id", "score"}}))}) {
    SCOPED_TRACE(failure);
    // Set again in each round, because Not Now puts the id back to 0.
    G.DB_id = "12";
    G.score = 1;
    const std::size_t before = sent();
    restoreGameFromServer();
    advance(2);
    ASSERT_EQ(command(sent() - 1), "restoreDeviceRecord");
    answerLast(failure);
    // Waits past the two seconds after which a successful restore restarts the game, so a restart
    // or an update sent by mistake would be seen.
    advance(3000);
    EXPECT_EQ(G.score.number(), 1);
    EXPECT_FALSE(processFlags.restoringGame);
    EXPECT_FALSE(processFlags.justRestoredGame);
    EXPECT_EQ(sent(), before + 1) << "nothing after the restore's own request";
    ASSERT_EQ(app().native().topAlertTitle(), "Restore Failed");
    dismissAllBut("Restore Failed");
    ASSERT_EQ(driver().answer("Try Again"), "");
    advance(5);
    EXPECT_EQ(command(sent() - 1), "restoreDeviceRecord");
    EXPECT_TRUE(processFlags.restoringGame);
    // A second failure has to bring the same question back, so that trying again never leaves the
    // player without a way out.
    answerLast(failure);
    dismissAllBut("Restore Failed");
    ASSERT_EQ(driver().answer("Not Now"), "");
    advance(5);
    EXPECT_EQ(G.DB_id.text(), "0") << "the next start asks again";
    advance(3100);  // the game goes on to the intro, whose buttons wait three seconds
  }
}

TEST_F(AccountSync, AnAnswerNestedTooDeepIsRefusedWithoutACrash) {
  G.DB_id = "12";
  accessDB(dbParams("getBestFinishedAccuracy"));
  const std::size_t before = sent();
  // Work that recurses once per level could exhaust the stack on 100000 nested lists, so the
  // answer must be refused by its depth.
  answerLast(R"({"success": true, "result": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
  EXPECT_EQ(sent(), before);
  // The raw text is kept whole although it was refused: 200000 brackets, 28 characters before them
  // and the closing brace.
  EXPECT_EQ(onlineState.dbWebListenerString.size(), 200000u + 29);
}

TEST_F(AccountSync, ARestoreBringsBackTheAccuracyWithItsBlanks) {
  G.DB_id = "12";
  G.accuracy = 0;
  G.numberOfBlanksAttempted = 3;
  accessDB(dbParams("restoreDeviceRecord"));
  // The three values belong together: 370 of 400 blanks is 92.5 percent. Taking the accuracy alone
  // would leave it beside the device's 3 attempted blanks.
  answerLast(restoreAnswer({{"accuracy", "92.5"}, {"blanksAttempted", "400"}, {"blanksFilled", "370"}}));
  EXPECT_EQ(G.accuracy.number(), 92.5);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 400);
  EXPECT_EQ(G.numberOfBlanksFilledCorrectly.number(), 370);
}

// The id of a row this device created got lost on the way: the next start finds the row and
// fills it as a new one instead of offering to restore an empty game.
TEST_F(AccountSync, ARowCreatedByThisDeviceIsNotOfferedForRestoreLater) {
  effectsState.isAndroid = 1;
  accessDB(dbParams("getDB_id"));
  answerLast(ok(table({{"id", "email"}})));
  ASSERT_EQ(command(sent() - 1), "createRecord");
  // A successful createRecord does not tell the new id, so getDB_id has to be asked again to learn
  // it.
  answerLast(ok(json::array({1})));
  ASSERT_EQ(command(sent() - 1), "getDB_id");
  http().fail(sent() - 1, "connection reset");  // its answer never arrives
  advance(100);
  EXPECT_EQ(G.DB_id.text(), "0");

  // The next start.
  onlineState.noDBrecordYet.clear();
  processFlags.newRecordCreated = false;
  // With the flags of the run cleared above, what the device remembers of having created the row
  // has to survive this trip through the saved game.
  saveGame();
  loadGame();
  const std::size_t before = sent();
  accessDB(dbParams("getDB_id"));
  answerLast(ok(table({{"id", "email"}, {"31", "none"}})));
  EXPECT_EQ(G.DB_id.text(), "31");
  EXPECT_FALSE(app().native().alertShowing());
  // Request number before is the lookup itself, so its follow-ups start one later.
  EXPECT_EQ(commandsFrom(before + 1), std::vector<std::string>{"createFirstFields"});
}

// A database that does not yet show the row it created must not make the device create more.
TEST_F(AccountSync, ARowNotYetVisibleIsLookedForAgainWithGrowingPausesNotCreatedAgain) {
  effectsState.isAndroid = 1;
  accessDB(dbParams("getDB_id"));
  answerLast(ok(table({{"id", "email"}})));
  answerLast(ok(json::array({1})));  // createRecord
  std::vector<double> asked;
  // Eight rounds are more than needed: the sixth empty answer is followed by no further lookup,
  // and the loop ends at the break.
  for (int lookup = 0; lookup < 8; ++lookup) {
    ASSERT_EQ(command(sent() - 1), "getDB_id");
    const std::size_t before = sent();
    answerLast(ok(table({{"id", "email"}})));
    const double from = loop().now();
    // The 40 seconds exceed the 32 that another doubling would take, so a sixth pause would be
    // caught. Steps of 100 ms are fine enough, since the pauses are rounded to whole seconds.
    for (int ms = 0; ms < 40000 && sent() == before; ms += 100) advance(100);
    if (sent() == before) break;
    asked.push_back(std::round((loop().now() - from) / 1000));
  }
  EXPECT_EQ(asked, (std::vector<double>{1, 2, 4, 8, 16}));
  // Requests 0 and 1 are the first lookup and the one createRecord that is allowed.
  for (std::size_t i = 2; i < sent(); ++i) {
    EXPECT_NE(command(i), "createRecord") << i;
  }
}

TEST_F(AccountSync, TheBestAccuracyIsRaisedOnlyWhenTheServersIsLower) {
  G.DB_id = "12";
  G.bestFinishedAccuracy = 80;
  // The texts are compared as numbers with 80: an equal or higher value sends nothing, and 79.5
  // sends one write. That case has to stay last, because the steps after the loop answer its
  // request.
  for (const auto& [server, next] : {std::pair{"80", 0}, {"95", 0}, {"79.5", 1}}) {
    const std::size_t before = sent();
    accessDB(dbParams("getBestFinishedAccuracy"));
    answerLast(ok(table({{"bestFinishedAccuracy"}, {server}})));
    // The 1 taken off is the query itself, leaving only what its answer caused.
    EXPECT_EQ(sent() - before - 1, static_cast<std::size_t>(next)) << server;
    advance(300);
  }
  EXPECT_EQ(command(sent() - 1), "setBestFinishedAccuracy");
  answerLast(ok(json::array({1})));
  EXPECT_EQ(command(sent() - 1), "sumTotalPurchase");
  answerLast(ok(table({{"sum(amount)"}, {"7.98"}})));
  EXPECT_EQ(G.amountSpent.number(), 7.98);
  EXPECT_EQ(command(sent() - 1), "updateMainGameVariables");
}

TEST_F(AccountSync, TheLocationTakesWhatItIsToldAndWritesTheRowOnlyWhenThereIsOne) {
  G.ipAddress = "old";
  getIPandCountry();
  advance(2);
  // The answer names only the country, so the address must keep its old value instead of being
  // emptied.
  answerLast(ok({{"country", "US"}}));
  EXPECT_EQ(G.ipCountry.text(), "US");
  EXPECT_EQ(G.ipAddress.text(), "old");
  EXPECT_EQ(sent(), 1u);  // no record yet: nothing to write
  G.DB_id = "12";
  getIPandCountry();
  advance(2);
  answerLast(ok({{"ip", "198.51.100.7"}, {"cityAndState", "Springfield, Illinois"}, {"latitude", "39.8"}}));
  EXPECT_EQ(G.cityAndState.text(), "Springfield, Illinois");
  ASSERT_EQ(command(sent() - 1), "sendLocation");
  onlineState.noPromptToRestore = 1;  // the restore question sends its own update
  answerLast(ok(json::array({1})));
  EXPECT_EQ(command(sent() - 1), "sendLocation");
  onlineState.noPromptToRestore = 0;
  // Sent once more with the flag cleared, so the same answer now leads on to the update.
  accessDB(dbParams("sendLocation"));
  answerLast(ok(json::array({1})));
  EXPECT_EQ(command(sent() - 1), "updateMainGameVariables");
}

}  // namespace
}  // namespace tessaly::testing
