#include "flow/account_sync.h"

#include <string>

#include "base/alerts.h"
#include "base/base_state.h"
#include "base/clear_groups.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layers.h"
#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "flow/device_transfer.h"
#include "flow/flow_state.h"
#include "flow/startup.h"
#include "identity/game_center.h"
#include "online/access_db.h"
#include "online/answer_branches.h"
#include "online/answer_values.h"
#include "online/db_text.h"
#include "online/location.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "screens/ad_screen.h"
#include "screens/continue_at_start_up.h"
#include "state/records_state.h"
#include "state/reset_game.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

// Game Center is asked this many times, a second apart, before the game gives up on it.
constexpr int kGameCenterChecks = 7;
constexpr double kRestartAfterRestore = 2000;
// A replicated database may not show a row it has just created; the device asks again, a
// little later each time, rather than create another.
constexpr int kLookupsAfterCreating = 5;
constexpr double kFirstLookupDelay = 1000;

bool registered() { return G.registration.number() == 1; }

std::optional<nlohmann::json> field(const DBAnswer& answer, std::string_view name, int row = 2) {
  return getDBfieldResponse(name, answer.result, row);
}

// A read that ran: only then does "no row" mean there is none (an answer without success says
// nothing about the server's rows, and must not lead to a second record).
bool readRan(const DBAnswer& answer) { return answer.success && answer.result.is_array() && !answer.result.empty(); }

// A Game Center id the game can look a record up by. "none" is Game Center's answer that nobody
// is signed in: every such player would share it, so it names no one.
bool usablePlayerID() { return characterCount(G.iOSplayerID.text()) >= 4 && !(G.iOSplayerID == "none"); }

void createNewRecord() {
  onlineState.noDBrecordYet = "YES";
  if (processFlags.newRecordCreated) {
    // This run has created the row already: find it rather than make a second one.
    if (flowState.lookupsAfterCreating >= kLookupsAfterCreating) {
      zprint('D', "the record created by this run cannot be found; the next start asks again");
      return;
    }
    const double delay = kFirstLookupDelay * (1 << flowState.lookupsAfterCreating);
    ++flowState.lookupsAfterCreating;
    return sendCommandAfter(delay, "getDB_id");
  }
  sendCommandAfter(1, "createRecord");
}

void checkGameCenter(int check) {
  zprint('D', "Game Center check ", check, " of ", kGameCenterChecks, ": iOSplayerID=", G.iOSplayerID.text());
  if (usablePlayerID()) return sendCommandAfter(1, "findIDfromIOSplayerID");
  if (G.iOSplayerID == "none" || check == kGameCenterChecks) return createNewRecord();
  go2(Step(1000, "Game Center check", [check] { checkGameCenter(check + 1); }));
}

// The record found for this device or player: fill it when this run created it, else offer it.
void recordFound(const nlohmann::json& id) {
  // A row this device created in an earlier run, whose id never arrived, is filled like a new
  // one: there is no other game on it to restore.
  if (onlineState.noDBrecordYet.empty() && G.createdServerRecord == 1.0) {
    onlineState.noDBrecordYet = "YES";
    processFlags.newRecordCreated = true;
  }
  if (!onlineState.noDBrecordYet.empty()) {
    G.DB_id.setJson(id);
    saveGame();
    return sendCommandAfter(1, "createFirstFields");
  }
  // The game kept on this record is the player's to take back or to start over. Until they
  // have chosen, the record is not this device's: nothing of this device's game goes to it,
  // and a start after a closed game asks again.
  G.offeredDB_id.setJson(id);
  saveGame();
  askToRestoreGame();
}

// Starting over keeps the offered record and writes this device's new game over it.
void startOverOnTheOfferedRecord() {
  if (!G.offeredDB_id.absent()) G.DB_id.setJson(G.offeredDB_id.json());
  G.offeredDB_id.clear();
  resetGame();
  sendCommandAfter(10, "updateMainGameVariables");
  clearMostGroups();
  continueAtStartUp();
}

void showRestoreQuestion() {
  if (!processFlags.finallyFinishedInit) {
    rt::app().loop().after(1000, showRestoreQuestion);
    return;
  }
  showAlert("New Game", "Do you want to start a new game? This will cause you to lose your previous progress.",
            {"Start Over", "Restore My Game"}, [](const rt::AlertAnswer& first) {
              removeAd();
              if (first.index == 2) return restoreGameFromServer();
              if (first.index != 1) return;
              showAlert("New Game", "Are you sure you want to start over?", {"Yes", "No"},
                        [](const rt::AlertAnswer& sure) {
                          if (sure.index == 2) return restoreGameFromServer();
                          if (sure.index == 1) startOverOnTheOfferedRecord();
                        });
            });
}

// Each of these replaces the device's value only when the server's is larger.
void takeLarger(const DBAnswer& answer, std::string_view column, GamerField& mine) {
  const auto theirs = answerNumber(field(answer, column));
  if (theirs && *theirs > mine.number()) mine = *theirs;
}

void takeAsItComes(const DBAnswer& answer, std::string_view column, GamerField& mine) {
  if (const auto value = field(answer, column)) mine.setJson(*value);
}

void takeText(const DBAnswer& answer, std::string_view column, GamerField& mine) {
  if (const auto value = answerText(field(answer, column))) mine = *value;
}

void takeNumber(const DBAnswer& answer, std::string_view column, GamerField& mine) {
  if (const auto value = answerNumber(field(answer, column))) mine = *value;
}

// A code sent to the player's address and not yet confirmed. A new row holds 0 and a Facebook
// login empties it; neither is a code waiting.
bool validationCodeWaiting(const DBAnswer& answer) {
  const auto code = answerText(field(answer, "emailValidationCode"));
  return code && !code->empty() && *code != "0";
}

void takeRecord(const DBAnswer& answer) {
  const auto authType = answerText(field(answer, "auth_type"));
  if (authType) G.auth_type = *authType;
  // "Email" is the e-mail screen's registration, "email" Sign in with Apple's.
  const bool byEmail = authType && (G.auth_type == "Email" || G.auth_type == "email");
  if (G.registration.number() == 0 && (byEmail || G.auth_type == "FB")) {
    if (G.auth_type == "FB" || !validationCodeWaiting(answer)) {
      G.registration = 1;
    } else {
      zprint('D', "emailValidationCode waits to be confirmed, so we didn't set G.registration=1");
    }
  }
  const auto facebook = answerText(field(answer, "facebook_ID"));
  G.facebook_ID = facebook && characterCount(*facebook) > 2 ? *facebook : std::string("0");
  initIOSgameCenter("query3");
  for (auto [column, mine] : {std::pair{"firstName", &G.firstName},
                              {"lastName", &G.lastName},
                              {"nickName", &G.nickName},
                              {"email", &G.email}}) {
    takeText(answer, column, *mine);
  }
  getDeviceDetails();  // the row's device columns never replace this device's own
  for (auto [column, mine] : {std::pair{"score", &G.score},
                              {"level", &G.level},
                              {"screensPlayed", &G.screensPlayed},
                              {"lives", &G.lives},
                              {"goldCoins", &G.goldCoins}}) {
    takeLarger(answer, column, *mine);
  }
  if (G.level.number() > 2) G.bibleNavigationUnlocked = 2;
  takeNumber(answer, "bookNumber", G.bookNumber);
  takeNumber(answer, "chapter", G.chapter);
  takeNumber(answer, "verse", G.verse);
  for (auto [column, mine] : {std::pair{"rating", &G.rating},
                              {"share", &G.share},
                              {"clickedKnowGod", &G.clickedKnowGod},
                              {"clickedJFP", &G.clickedJFP},
                              {"clickedZVN", &G.clickedZVN},
                              {"buyer", &G.buyer},
                              {"clickedAd", &G.clickedAd}}) {
    takeAsItComes(answer, column, *mine);
  }
  takeLarger(answer, "amountSpent", G.amountSpent);
  takeLarger(answer, "bestFinishedAccuracy", G.bestFinishedAccuracy);
  // Accuracy belongs with the blanks it was measured on: the three come back together, from
  // whichever side has answered more blanks.
  const auto attempted = answerNumber(field(answer, "blanksAttempted"));
  const auto filled = answerNumber(field(answer, "blanksFilled"));
  const auto accuracy = answerNumber(field(answer, "accuracy"));
  if (attempted && filled && accuracy && *attempted > G.numberOfBlanksAttempted.number()) {
    G.numberOfBlanksAttempted = *attempted;
    G.numberOfBlanksFilledCorrectly = *filled;
    G.accuracy = *accuracy;
  }
  saveGame();
  accessDB(dbParams("restoreProgress"));
  if (registered()) sendCommandAfter(1000, "getTopPlayerFromCronRank");
}

}  // namespace

void getDB_idAnswer(const DBAnswer& answer) {
  if (!readRan(answer)) return;
  if (const auto id = field(answer, "id")) return recordFound(*id);
  if (effectsState.isAndroid == 1) return createNewRecord();
  if (usablePlayerID()) return sendCommandAfter(1, "findIDfromIOSplayerID");
  checkGameCenter(1);
}

void createRecordAnswer(const DBAnswer& answer) {
  if (!answer.resultPresent() || !answer.success) return;
  processFlags.newRecordCreated = true;
  G.createdServerRecord = 1;
  saveGame();
  sendCommandAfter(1, "getDB_id");
}

void findIDfromIOSplayerIDAnswer(const DBAnswer& answer) {
  if (!answer.resultNotEmpty() || !readRan(answer)) return;
  if (const auto id = field(answer, "id")) return recordFound(*id);
  // A row without its id is the player's game on a device whose secret this one does not hold:
  // no restore of it could work. This device gets a record of its own, and then the player is
  // asked whether they have a code to bring that game here.
  flowState.gameElsewhereOnServer = answer.result.size() > 1;
  createNewRecord();
}

void createFirstFieldsAnswer(const DBAnswer& answer) {
  if (!answer.resultNotEmpty() || onlineState.noDBrecordYet.empty()) return;
  getIPandCountry();
  sendCommandAfter(1, "updateMainGameVariables");
  if (flowState.gameElsewhereOnServer) askAboutGameElsewhere();
}

void findRecordAtStart() {
  // The game was closed before the offered record's restore came back: the record is still
  // not this device's, and the question is asked again.
  if (!G.offeredDB_id.absent()) {
    G.DB_id = "0";
    G.offeredDB_id.clear();
    saveGame();
  }
  if (G.DB_id.absent() || G.DB_id == "0" || G.DB_id == 0.0) accessDB(dbParams("getDB_id"));
}

void askToRestoreGame() {
  onlineState.noPromptToRestore = 1;
  removeAd();
  showRestoreQuestion();
}

void restoreGameFromServer() {
  processFlags.restoringGame = true;
  // The restore reads the offered record, which stays on offer until the restore's answer.
  if (!G.offeredDB_id.absent()) G.DB_id.setJson(G.offeredDB_id.json());
  if (!baseState.transitionInStatus.empty() || !baseState.transitionOutStatus.empty()) {
    rt::app().loop().after(250, restoreGameFromServer);
    return;
  }
  // Runs only when no answer branch did: no connection, or an answer that is not one.
  go2(Step(1, "accessDB restoreDeviceRecord", [] {
    accessDB(dbParams("restoreDeviceRecord", [] {
      if (processFlags.restoringGame) restoreFailed();
    }));
  }));
}

void restoreFailed() {
  zprint('D', "the restore failed: nothing taken, nothing sent");
  unpauseGame();
  processFlags.restoringGame = false;
  showAlert("Restore Failed",
            "Your game could not be brought back from the server. Please check your connection and try again.",
            {"Try Again", "Not Now"}, [](const rt::AlertAnswer& choice) {
              if (choice.index == 1) return restoreGameFromServer();
              if (choice.index != 2) return;
              // Until the restore has run, this device must not write over the server's game:
              // without a record id it sends no record, and the next start asks again.
              G.DB_id = "0";
              saveGame();
              clearMostGroups();
              continueAtStartUp();
            });
}

void restoreDeviceRecordAnswer(const DBAnswer& answer) {
  if (!answer.success || !field(answer, "id")) return restoreFailed();
  G.offeredDB_id.clear();  // the restore has run: the record is this device's from now on
  const auto id = answerText(field(answer, "id"));
  if (id && *id == G.DB_id.text()) {
    takeRecord(answer);
  } else {
    zprint('D', "the restored record is not this device's record ", G.DB_id.text(), ": nothing taken");
    saveGame();
  }
  unpauseGame();
  processFlags.askForNotificationsOnlyOncePerSession = false;
  processFlags.restoringGame = false;
  sendCommandAfter(1, "updateMainGameVariables");
  processFlags.justRestoredGame = true;
  rt::app().loop().after(kRestartAfterRestore, [] { clearAllGroupsAndOptionallyGoTo(startGame); });
}

void restoreProgressAnswer(const DBAnswer& answer) {
  if (!answer.resultPresent() || !answer.success || !answer.result.is_array() || answer.result.empty()) return;
  // The column is found once, so a whole Bible of rows costs one pass.
  const nlohmann::json& names = answer.result[0];
  std::size_t column = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "progress") column = i;
  }
  for (std::size_t r = 1; r < answer.result.size() && column < names.size(); ++r) {
    const nlohmann::json& row = answer.result[r];
    if (!row.is_array() || column >= row.size() || !row[column].is_string()) continue;
    const std::string& verse = row[column].get_ref<const std::string&>();
    P.add(verse);  // a verse already listed, or no verse text, is not added
  }
  // The counters follow the whole list, verses listed before the restore included.
  C.recount(P);
  recordsState.countedVerses = C.total();
  saveProgress();
}

void sumTotalPurchaseAnswer(const DBAnswer& answer) {
  if (!answer.resultNotEmpty()) return;
  const auto sum = field(answer, "sum(amount)");
  if (!sum) return;
  const auto number = answerNumber(sum);
  if (number)
    G.amountSpent = *number;
  else
    G.amountSpent.setJson(*sum);
  saveGame();
  sendCommandAfter(1, "updateMainGameVariables");
}

void getBestFinishedAccuracyAnswer(const DBAnswer& answer) {
  if (!answer.resultNotEmpty()) return;
  const auto best = answerNumber(field(answer, "bestFinishedAccuracy"));
  if (best && *best < G.bestFinishedAccuracy.number()) sendCommandAfter(1, "setBestFinishedAccuracy");
}

void setBestFinishedAccuracyAnswer(const DBAnswer& answer) {
  if (answer.resultNotEmpty()) sendCommandAfter(1, "sumTotalPurchase");
}

void setAccountSyncAnswerBranches() {
  setAnswerBranch("getDB_id", getDB_idAnswer);
  setAnswerBranch("createRecord", createRecordAnswer);
  setAnswerBranch("restoreDeviceRecord", restoreDeviceRecordAnswer);
  setAnswerBranch("createFirstFields", createFirstFieldsAnswer);
  setAnswerBranch("findIDfromIOSplayerID", findIDfromIOSplayerIDAnswer);
  setAnswerBranch("restoreProgress", restoreProgressAnswer);
  setAnswerBranch("sumTotalPurchase", sumTotalPurchaseAnswer);
  setAnswerBranch("getBestFinishedAccuracy", getBestFinishedAccuracyAnswer);
  setAnswerBranch("setBestFinishedAccuracy", setBestFinishedAccuracyAnswer);
}

}  // namespace tessaly
