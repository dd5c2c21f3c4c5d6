#pragma once
// The commands of the server protocol: position, name, whether the player's server record
// must exist, and the shape of the statement each one sends. This table is the one
// definition of the statements; the reference server recognises the same shapes.
//
// A shape is the statement's text with three kinds of marks, none of which occurs in the
// SQL itself:
//   {name}        a value, always sent as a quoted, escaped string literal ('…'); G.x is the
//                 gamer-record field x, V.x the run-time field x, other names are handed in
//                 by the command's caller or computed when the statement is built
//                 (statements.cpp)
//   {#name}       a whole number computed by the client (a row limit), written as digits
//   [cond:text]   text that is present only when condition `cond` holds (not nested)
// "Server date" and "server time" are computed by the statement: CURDATE() and CURTIME().
#include <array>
#include <optional>
#include <string_view>

namespace tessaly {

struct DBCommand {
  int position = 0;          // 1–32: the completion map and the answer branches are keyed by it
  std::string_view name;     // empty at the unused positions 8–11
  bool needsRecord = false;  // refused while G.DB_id is "0"
  std::string_view shape;    // empty for getLocation and the unused positions
};

// The three last-played columns.
#define TESSALY_LAST_PLAYED "dateLastPlayed=CURDATE(), timeLastPlayed=CURTIME(), localTimeLastPlayed={localTime}"
// What the ranking reads send: only the columns the client shows, and the device identifier
// on the player's own row alone, so no other player's device identifier or e-mail leaves.
#define TESSALY_RANK_COLUMNS                                                                    \
  "s.`rank`, p.level, p.accuracy, p.nickName, p.cityAndState, p.facebook_ID, p.iOSplayerName, " \
  "CASE WHEN p.deviceID = {G.deviceID} THEN p.deviceID ELSE '' END AS deviceID"
#define TESSALY_DEVICE_COLUMNS                                               \
  "devicePlatform={G.platform}, devicePlatformVersion={G.platformVersion}, " \
  "deviceDetails={G.androidApiLeveloriOSmodel}"

inline constexpr std::array<DBCommand, 32> kDBCommands{{
    {1, "getDB_id", false, "SELECT id, email FROM players WHERE deviceID={G.deviceID}"},
    {2, "createRecord", false,
     "INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ({G.deviceID}, 0, {gameVersionNumber})"},
    {3, "restoreDeviceRecord", false, "SELECT * FROM players WHERE id={G.DB_id}"},
    {4, "createFirstFields", false,
     "UPDATE players SET " TESSALY_LAST_PLAYED ", " TESSALY_DEVICE_COLUMNS
     ", deviceArchitecture={G.deviceArchitecture}, deviceCountry={G.systemLocaleCountry}, "
     "deviceLanguage={G.systemLocaleLanguage}, deviceManufacturer={G.deviceManufacturer}, "
     "deviceModel={G.deviceModel}, gameVersion={V.gameVersion}, emailValidationCode=0"
     "[newRecord:, dateFirstPlayed=CURDATE()], store={G.store} WHERE id={G.DB_id}"},
    {5, "sendIPandCountry", false,
     "UPDATE players SET ipAddress={G.ipAddress}, " TESSALY_LAST_PLAYED ", ipCountry={G.ipCountry} WHERE id={G.DB_id}"},
    {6, "updateMainGameVariables", false,
     "UPDATE players SET " TESSALY_LAST_PLAYED ", deviceID={G.deviceID}, " TESSALY_DEVICE_COLUMNS
     ", deviceCountry={G.systemLocaleCountry}, deviceLanguage={G.systemLocaleLanguage}, "
     "deviceManufacturer={G.deviceManufacturer}, deviceModel={G.deviceModel}, "
     "deviceArchitecture={G.deviceArchitecture}, gameVersion={V.gameVersion}, store={G.store}, "
     "blanksAttempted={G.numberOfBlanksAttempted}, blanksFilled={G.numberOfBlanksFilledCorrectly}, "
     "accuracy={G.accuracy}, score={G.score}, level={G.level}, screensPlayed={G.screensPlayed}, lives={G.lives}, "
     "notificationsToken={G.notificationsToken}, rating={G.rating}, clickedKnowGod={G.clickedKnowGod}, "
     "clickedJFP={G.clickedJFP}, clickedZVN={G.clickedZVN}, clickedAd={G.clickedAd}"
     "[facebook:, facebook_ID={G.facebook_ID}][facebookLogin:, emailValidationCode=''], "
     "fbLoginAttempts={G.fbLoginAttempts}, iOSplayerID={G.iOSplayerID}, iOSplayerName={G.iOSplayerName}, "
     "buyer={G.buyer}, amountSpent={G.amountSpent}, bookNumber={G.bookNumber}, chapter={G.chapter}, "
     "verse={G.verse}[supportUs:, supportUs={G.supportUs}], goldCoins={G.goldCoins} WHERE id={G.DB_id}"},
    {7, "sendRegistrationInfo", false,
     "UPDATE players SET auth_type={G.auth_type}, " TESSALY_LAST_PLAYED ", dateRegistered=CURDATE(), "
     "firstName={G.firstName}, lastName={G.lastName}, nickName={G.nickName}[facebook:, facebook_ID={G.facebook_ID}], "
     "email={G.email} WHERE id={G.DB_id}"},
    {8, "", false, ""},
    {9, "", false, ""},
    {10, "", false, ""},
    {11, "", false, ""},
    {12, "rankPlayersAndReturnMyRank", true,
     "DELETE FROM sortedplayers; "
     "INSERT INTO sortedplayers (id, `rank`) "
     "SELECT id, ROW_NUMBER() OVER (ORDER BY level DESC, accuracy DESC, id) FROM players WHERE email <> ''; "
     "SELECT " TESSALY_RANK_COLUMNS " FROM sortedplayers s JOIN players p ON p.id = s.id "
     "WHERE s.`rank` = (SELECT `rank` FROM sortedplayers WHERE id={G.DB_id})"},
    {13, "getTopPlayer", false,
     "SELECT " TESSALY_RANK_COLUMNS " FROM sortedplayers s JOIN players p ON p.id = s.id ORDER BY s.`rank` LIMIT 1"},
    {14, "get6playersAbove", false,
     "SELECT " TESSALY_RANK_COLUMNS " FROM sortedplayers s JOIN players p ON p.id = s.id "
     "WHERE s.`rank` <> 1 AND s.`rank` < {rankBound} ORDER BY s.`rank` DESC LIMIT {#playersAbove}"},
    {15, "get2playersBelow", false,
     "SELECT " TESSALY_RANK_COLUMNS " FROM sortedplayers s JOIN players p ON p.id = s.id "
     "WHERE s.`rank` >= {rankBound} ORDER BY s.`rank` LIMIT {#playersBelow}"},
    {16, "findIDfromIOSplayerID", false, "SELECT id, email FROM players WHERE iOSplayerID={G.iOSplayerID}"},
    {17, "reportPurchase", false,
     "INSERT INTO purchases (deviceID, iOSplayerID, price, amount, itemPurchased, howManyPurchased, purchaseDate, "
     "devicePlatform, devicePlatformVersion, deviceDetails, deviceCountry, deviceLanguage, IPaddress, IPcountry, "
     "store, gameVersion, level, lives, goldCoins) "
     "VALUES ({G.deviceID}, {G.iOSplayerID}, {V.price}, {amount}, {V.itemPurchased}, {V.howManyPurchased}, "
     "CURDATE(), {G.platform}, {G.platformVersion}, {G.androidApiLeveloriOSmodel}, {G.systemLocaleCountry}, "
     "{G.systemLocaleLanguage}, {G.ipAddress}, {G.ipCountry}, {G.store}, {V.gameVersion}, {G.level}, {G.lives}, "
     "{G.goldCoins})"},
    {18, "sumTotalPurchase", false,
     "SELECT SUM(amount) AS `sum(amount)` FROM purchases "
     "WHERE [byDevice:deviceID={G.deviceID}][byPlayer:iOSplayerID={G.iOSplayerID}]"},
    {19, "getBestFinishedAccuracy", true, "SELECT bestFinishedAccuracy FROM players WHERE id={G.DB_id}"},
    {20, "setBestFinishedAccuracy", true,
     "UPDATE players SET bestFinishedAccuracy={G.bestFinishedAccuracy} WHERE id={G.DB_id}"},
    {21, "reportPage", false, "UPDATE players SET page={G.page} WHERE deviceID={G.deviceID}"},
    {22, "getLocation", false, ""},
    {23, "sendLocation", false,
     "UPDATE players SET ipAddress={G.ipAddress}, cityAndState={G.cityAndState}, longitude={G.longitude}, "
     "latitude={G.latitude}, " TESSALY_LAST_PLAYED ", ipCountry={G.ipCountry} WHERE id={G.DB_id}"},
    {24, "reportGoldForLivesTrade", false,
     "INSERT INTO lives_for_gold (deviceID, lives, gold, dateTraded) "
     "VALUES ({G.deviceID}, {V.numberOfLivesReceivedForTradingGold}, {V.numberOfGoldTradedForLives}, CURDATE())"},
    {25, "reportSession", false,
     "INSERT INTO sessions (deviceID, serverDateOfSession, serverTimeOfSession) "
     "VALUES ({G.deviceID}, CURDATE(), CURTIME())"},
    {26, "reportProgress", false, "INSERT INTO verse_progress (deviceID, progress) VALUES ({G.deviceID}, {progress})"},
    {27, "restoreProgress", false, "SELECT * FROM verse_progress WHERE deviceID={G.deviceID}"},
    {28, "reportInternalAdClick", false,
     "INSERT INTO reports (deviceID, clickedUVAd, serverDate, serverTime) "
     "VALUES ({G.deviceID}, 'YES', CURDATE(), CURTIME())"},
    {29, "rankPlayersAndGetRange", true,
     "SELECT " TESSALY_RANK_COLUMNS " FROM sortedplayers_cron s JOIN players p ON p.id = s.id "
     "WHERE s.`rank` > (SELECT `rank` FROM sortedplayers_cron WHERE id={G.DB_id}) - 21 ORDER BY s.`rank` LIMIT 41"},
    {30, "getTopPlayerFromCronRank", false,
     "SELECT " TESSALY_RANK_COLUMNS " FROM sortedplayers_cron s JOIN players p ON p.id = s.id WHERE s.`rank` = 1"},
    // Moving a game to another device. The server answers these two itself (server/transfer_codes.h):
    // the first forgets the row's earlier code and hands out a new one, the second moves the row
    // that the code was made for onto the device that sends it.
    {31, "createTransferCode", true, "DELETE FROM transfer_codes WHERE id={G.DB_id}"},
    {32, "redeemTransferCode", false, "UPDATE players SET deviceID={G.deviceID} WHERE transferCode={V.transferCode}"},
}};

#undef TESSALY_LAST_PLAYED
#undef TESSALY_RANK_COLUMNS
#undef TESSALY_DEVICE_COLUMNS

// The position of a command name, or none (the unused positions have no name).
constexpr std::optional<int> findDBCommand(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const DBCommand& c : kDBCommands) {
    if (c.name == name) return c.position;
  }
  return std::nullopt;
}

// The position of a command the code names itself; a misspelt name does not compile.
consteval int dbPosition(std::string_view name) {
  const auto position = findDBCommand(name);
  if (!position) throw "no such command";
  return *position;
}

constexpr const DBCommand& dbCommandAt(int position) { return kDBCommands[static_cast<std::size_t>(position - 1)]; }

}  // namespace tessaly
