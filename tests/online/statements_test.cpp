// The statement text of every command, as the server receives it.
#include "online/statements.h"

#include <gtest/gtest.h>

#include <string>

#include "base/layout_units.h"
#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "online/db_commands.h"
#include "online/online_state.h"
#include "online/url_encode.h"
#include "online_fixture.h"

namespace tessaly::testing {
namespace {

// Fills the player record and the online state with fixed values, builds the SQL of a command by
// its name and compares it with the full expected text. A name goes through findDBCommand to a
// position, and buildStatement turns the position into text from the current state, so a test
// changes a field and builds again to see its effect. The comparison is exact, so column order,
// quoting and spacing count too. Expected parts that many commands share come from the static
// helpers.
class Statements : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    G.deviceID = "dev-1";
    G.platform = "android";
    G.platformVersion = "13";
    G.deviceManufacturer = "Acme";
    G.deviceModel = "Phone 7";
    G.deviceArchitecture = "arm64";
    G.systemLocaleLanguage = "en";
    G.systemLocaleCountry = "US";
    G.store = "google";
    // Expected in the statements as deviceDetails.
    G.androidApiLeveloriOSmodel = "33";
    G.level = 5;
    G.score = 1234.5;
    G.goldCoins = 40;
    G.lives = 6;
    G.buyer = 1;
    G.notificationsToken = "tok";
    G.DB_id = "12";
    G.ipAddress = "10.0.0.1";
    G.ipCountry = "NZ";
    G.cityAndState = "Wellington";
    G.longitude = "174.7";
    G.latitude = "-41.3";
    G.auth_type = "Email";
    G.fbLoginAttempts = 2;
    G.firstName = "Ann";
    // The apostrophe makes the ordinary cases cover escaping too: it is expected as O\\'Neil in
    // the source below, which is O\'Neil in the statement.
    G.lastName = "O'Neil";
    G.nickName = "Annie";
    G.email = "ann@example.com";
    G.rating = "Yes";
    G.clickedKnowGod = "YES";
    G.clickedAd = "YES";
    G.amountSpent = 2.97;
    G.bestFinishedAccuracy = 91.2;
    G.page = 11;
    G.accuracy = 87.5;
    G.numberOfBlanksAttempted = 40;
    G.numberOfBlanksFilledCorrectly = 35;
    G.bookNumber = 43;
    G.chapter = 3;
    G.verse = 16;
    G.screensPlayed = 9;
    // Bounds the read of the players above, which therefore asks for ranks below '30'.
    G.rank = "30";
    // reportPurchase sends this twice: as it stands for the price, and without the currency sign,
    // '0.99', for the amount that is summed later.
    onlineState.price = "$0.99";
    onlineState.itemPurchased = "lives7";
    onlineState.howManyPurchased = "1";
    onlineState.numberOfLivesReceivedForTradingGold = 3;
    onlineState.numberOfGoldTradedForLives = 30;
    // On Android purchases are summed by device, whatever the player ID holds.
    effectsState.isAndroid = 1;
  }

  static std::string lastPlayed() {
    // Takes the local time from the same function the statements use, so the expected text follows
    // the loop's clock. The format itself is therefore not proved here but in the test of the
    // seconds at the end.
    return "dateLastPlayed=CURDATE(), timeLastPlayed=CURTIME(), localTimeLastPlayed='" + localTimeLastPlayed() + "'";
  }
  static std::string rankColumns() {
    // The columns come in the order in which the ranking's answers are read. The CASE blanks the
    // device ID of other players, so the asking device finds its own row without receiving theirs.
    return "s.`rank`, p.level, p.accuracy, p.nickName, p.cityAndState, p.facebook_ID, p.iOSplayerName, "
           "CASE WHEN p.deviceID = 'dev-1' THEN p.deviceID ELSE '' END AS deviceID";
  }
  static std::string statement(std::string_view command) {
    // Two different marks keep a misspelt command apart from a known one that has no statement.
    const auto position = findDBCommand(command);
    if (!position) return "<no such command>";
    // The progress text goes along with each command, though in the table below it shows only in
    // reportProgress.
    return buildStatement(*position, {.progress = "43:3:16"}).value_or("<none>");
  }
  // The full list of updateMainGameVariables around its two optional parts.
  static std::string update(const std::string& facebook, const std::string& supportUs) {
    // Each optional part brings its own leading comma, so an empty string leaves the column out
    // without disturbing the list. The Facebook part belongs after clickedAd and the supportUs
    // part after verse.
    return "UPDATE players SET " + lastPlayed() +
           ", deviceID='dev-1', devicePlatform='android', devicePlatformVersion='13', deviceDetails='33', "
           "deviceCountry='US', deviceLanguage='en', deviceManufacturer='Acme', deviceModel='Phone 7', "
           "deviceArchitecture='arm64', gameVersion='2.8133', store='google', blanksAttempted='40', "
           "blanksFilled='35', accuracy='87.5', score='1234.5', level='5', screensPlayed='9', lives='6', "
           "notificationsToken='tok', rating='Yes', clickedKnowGod='YES', clickedJFP='', clickedZVN='', "
           "clickedAd='YES'" +
           facebook +
           ", fbLoginAttempts='2', iOSplayerID='', iOSplayerName='', buyer='1', amountSpent='2.97', "
           "bookNumber='43', chapter='3', verse='16'" +
           supportUs + ", goldCoins='40' WHERE id='12'";
  }
};

TEST_F(Statements, EveryCommandOfTheTable) {
  // What createFirstFields writes about the device, up to the point where a new record would add
  // its first date.
  const std::string device =
      "devicePlatform='android', devicePlatformVersion='13', deviceDetails='33', deviceArchitecture='arm64', "
      "deviceCountry='US', deviceLanguage='en', deviceManufacturer='Acme', deviceModel='Phone 7', "
      "gameVersion='2.8133', emailValidationCode=0";
  // The sorted tables supply the rank and players supplies the rest, joined by id, so names and
  // levels are read from the player's current row.
  const std::string fromSorted = " FROM sortedplayers s JOIN players p ON p.id = s.id";
  // The same join over the table that the server rebuilds on its timer, read by the range and
  // top-player commands of the cron ranking.
  const std::string fromCron = " FROM sortedplayers_cron s JOIN players p ON p.id = s.id";
  // The live ranking sends three statements in one text: empty the table, fill it, read the own
  // row. The id at the end of the ordering gives players equal in level and accuracy a fixed
  // order. The read above skips rank 1, which has a read of its own, and its descending order
  // takes the nearest six: 29 to 24 for rank 30. The range asks for ranks over 30 - 21 = 9 and at
  // most 41 rows, so 10 to 50.
  struct Case {
    const char* command;
    std::string text;
  } cases[] = {
      {"getDB_id", "SELECT id, email FROM players WHERE deviceID='dev-1'"},
      {"createRecord",
       "INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ('dev-1', 0, '2.8133')"},
      {"restoreDeviceRecord", "SELECT * FROM players WHERE id='12'"},
      {"createFirstFields", "UPDATE players SET " + lastPlayed() + ", " + device + ", store='google' WHERE id='12'"},
      {"sendIPandCountry",
       "UPDATE players SET ipAddress='10.0.0.1', " + lastPlayed() + ", ipCountry='NZ' WHERE id='12'"},
      {"updateMainGameVariables", update("", "")},
      {"sendRegistrationInfo", "UPDATE players SET auth_type='Email', " + lastPlayed() +
                                   ", dateRegistered=CURDATE(), firstName='Ann', lastName='O\\'Neil', "
                                   "nickName='Annie', email='ann@example.com' WHERE id='12'"},
      {"rankPlayersAndReturnMyRank",
       "DELETE FROM sortedplayers; INSERT INTO sortedplayers (id, `rank`) SELECT id, ROW_NUMBER() OVER (ORDER BY "
       "level DESC, accuracy DESC, id) FROM players WHERE email <> ''; SELECT " +
           rankColumns() + fromSorted + " WHERE s.`rank` = (SELECT `rank` FROM sortedplayers WHERE id='12')"},
      {"getTopPlayer", "SELECT " + rankColumns() + fromSorted + " ORDER BY s.`rank` LIMIT 1"},
      {"get6playersAbove", "SELECT " + rankColumns() + fromSorted +
                               " WHERE s.`rank` <> 1 AND s.`rank` < '30' ORDER BY s.`rank` DESC LIMIT 6"},
      {"findIDfromIOSplayerID", "SELECT id, email FROM players WHERE iOSplayerID=''"},
      {"reportPurchase",
       "INSERT INTO purchases (deviceID, iOSplayerID, price, amount, itemPurchased, howManyPurchased, purchaseDate, "
       "devicePlatform, devicePlatformVersion, deviceDetails, deviceCountry, deviceLanguage, IPaddress, IPcountry, "
       "store, gameVersion, level, lives, goldCoins) VALUES ('dev-1', '', '$0.99', '0.99', 'lives7', '1', CURDATE(), "
       "'android', '13', '33', 'US', 'en', '10.0.0.1', 'NZ', 'google', '2.8133', '5', '6', '40')"},
      {"sumTotalPurchase", "SELECT SUM(amount) AS `sum(amount)` FROM purchases WHERE deviceID='dev-1'"},
      {"getBestFinishedAccuracy", "SELECT bestFinishedAccuracy FROM players WHERE id='12'"},
      {"setBestFinishedAccuracy", "UPDATE players SET bestFinishedAccuracy='91.2' WHERE id='12'"},
      {"reportPage", "UPDATE players SET page='11' WHERE deviceID='dev-1'"},
      {"sendLocation",
       "UPDATE players SET ipAddress='10.0.0.1', cityAndState='Wellington', longitude='174.7', "
       "latitude='-41.3', " +
           lastPlayed() + ", ipCountry='NZ' WHERE id='12'"},
      {"reportGoldForLivesTrade",
       "INSERT INTO lives_for_gold (deviceID, lives, gold, dateTraded) VALUES ('dev-1', '3', '30', CURDATE())"},
      {"reportSession",
       "INSERT INTO sessions (deviceID, serverDateOfSession, serverTimeOfSession) VALUES ('dev-1', CURDATE(), "
       "CURTIME())"},
      {"reportProgress", "INSERT INTO verse_progress (deviceID, progress) VALUES ('dev-1', '43:3:16')"},
      {"restoreProgress", "SELECT * FROM verse_progress WHERE deviceID='dev-1'"},
      {"reportInternalAdClick",
       "INSERT INTO reports (deviceID, clickedUVAd, serverDate, serverTime) VALUES ('dev-1', 'YES', CURDATE(), "
       "CURTIME())"},
      {"rankPlayersAndGetRange",
       "SELECT " + rankColumns() + fromCron +
           " WHERE s.`rank` > (SELECT `rank` FROM sortedplayers_cron WHERE id='12') - 21 ORDER BY s.`rank` LIMIT 41"},
      {"getTopPlayerFromCronRank", "SELECT " + rankColumns() + fromCron + " WHERE s.`rank` = 1"},
  };
  // The command's name is printed on a mismatch, and the loop goes on, so one run shows all the
  // commands that differ.
  for (const auto& c : cases) EXPECT_EQ(statement(c.command), c.text) << c.command;
}

TEST_F(Statements, OptionalColumnsFollowTheRecord) {
  // The changes add up through this test. With auth_type still 'Email', an ID adds only the
  // facebook_ID column.
  G.facebook_ID = "10150000000000001";
  EXPECT_EQ(statement("updateMainGameVariables"), update(", facebook_ID='10150000000000001'", ""));
  // With a Facebook login the update also empties emailValidationCode, and any supportUs text adds
  // its column.
  G.auth_type = "FB";
  G.supportUs = "MAYBE";
  EXPECT_EQ(statement("updateMainGameVariables"),
            update(", facebook_ID='10150000000000001', emailValidationCode=''", ", supportUs='MAYBE'"));
  // Registration puts the Facebook ID between the nickname and the email.
  EXPECT_EQ(statement("sendRegistrationInfo"), "UPDATE players SET auth_type='FB', " + lastPlayed() +
                                                   ", dateRegistered=CURDATE(), firstName='Ann', lastName='O\\'Neil', "
                                                   "nickName='Annie', facebook_ID='10150000000000001', "
                                                   "email='ann@example.com' WHERE id='12'");
  G.facebook_ID = "0";  // a Facebook login without an id sends neither column
  EXPECT_EQ(statement("updateMainGameVariables"), update("", ", supportUs='MAYBE'"));

  // A record created in this run also gets the date of first play, between the validation code and
  // the store. Only that stretch is compared, as the rest is covered by the table of commands.
  processFlags.newRecordCreated = true;
  EXPECT_NE(statement("createFirstFields").find(", emailValidationCode=0, dateFirstPlayed=CURDATE(), store='google'"),
            std::string::npos);
}

// The player ID is used only off Android and from five characters on: "G:12" has four and falls
// back to the device, "G:123" is just long enough. "ÄÖÜß" has four characters in eight bytes, so
// counting bytes would choose the wrong column for it.
TEST_F(Statements, PurchasesAreSummedByPlayerOnlyForALongGameCenterIdOffAndroid) {
  struct Case {
    int android;
    const char* playerID;
    const char* where;
  } cases[] = {
      {1, "G:1234567", "deviceID='dev-1'"}, {0, "G:12", "deviceID='dev-1'"},
      {0, "G:123", "iOSplayerID='G:123'"},  {0, "ÄÖÜßé", "iOSplayerID='ÄÖÜßé'"},  // five characters, though ten bytes
      {0, "ÄÖÜß", "deviceID='dev-1'"},
  };
  for (const auto& c : cases) {
    // Both fields are set in each case, so no case depends on the one before.
    effectsState.isAndroid = c.android;
    G.iOSplayerID = c.playerID;
    EXPECT_EQ(statement("sumTotalPurchase"),
              std::string("SELECT SUM(amount) AS `sum(amount)` FROM purchases WHERE ") + c.where)
        << c.android << " " << c.playerID;
  }
}

TEST_F(Statements, RankingBoundsComeFromTheRankAndTheRoomOnScreen) {
  // Compares just the part from the first WHERE on, since the columns and joins are covered
  // elsewhere. A statement without a WHERE would make substr throw, not pass.
  const auto tail = [](std::string_view command) {
    const std::string text = statement(command);
    return text.substr(text.find(" WHERE "));
  };
  EXPECT_EQ(tail("get6playersAbove"), " WHERE s.`rank` <> 1 AND s.`rank` < '30' ORDER BY s.`rank` DESC LIMIT 6");
  // 540 × 960 with the room not known: M = ⌊0.675 × H ÷ h⌋ minus the players listed.
  const int below =
      static_cast<int>(0.675 * layoutUnits.H /
                       (layoutUnits.mainFontSize * std::max(1.0, 2.166667 / (layoutUnits.H / layoutUnits.W) * 0.8)));
  // Nothing is listed yet, so the whole room is the limit. At 540 × 960 the ratio term is 2.166667
  // ÷ 1.7778 × 0.8 ≈ 0.975, which max raises to 1; the limit is then 648 divided by the font size,
  // rounded down.
  EXPECT_EQ(tail("get2playersBelow"), " WHERE s.`rank` >= '30' ORDER BY s.`rank` LIMIT " + std::to_string(below));
  // A rank that is not a number is replaced by 25000 in both reads.
  G.rank = "not ranked";
  // With room for 9 and three players listed, the read below asks for 9 - 3 = 6 rows, while the
  // limit of the read above drops from 6 to 5.
  onlineState.totalNumberOfRankingsWeHaveRoomToDisplay = 9;
  onlineState.DB_rankList = {"1", "2", "3"};
  EXPECT_EQ(tail("get6playersAbove"), " WHERE s.`rank` <> 1 AND s.`rank` < '25000' ORDER BY s.`rank` DESC LIMIT 5");
  EXPECT_EQ(tail("get2playersBelow"), " WHERE s.`rank` >= '25000' ORDER BY s.`rank` LIMIT 6");
  // Three players are already listed, more than the room of 2, so the subtraction would give -1.
  // Both limits stop at 1 instead.
  onlineState.totalNumberOfRankingsWeHaveRoomToDisplay = 2;
  // A rank held as a number gives the same quoted form as one held as text.
  G.rank = 7;
  EXPECT_EQ(tail("get6playersAbove"), " WHERE s.`rank` <> 1 AND s.`rank` < '7' ORDER BY s.`rank` DESC LIMIT 1");
  EXPECT_EQ(tail("get2playersBelow"), " WHERE s.`rank` >= '7' ORDER BY s.`rank` LIMIT 1");
}

TEST_F(Statements, HostileValuesStayInsideTheirLiteral) {
  // The quote inside the value has to come out as \', so that the text after it remains part of
  // the nickname and does not become a second email assignment.
  G.nickName = "x', email='stolen";
  // A lone backslash has to be doubled. Left single, it would escape the closing quote, and the
  // literal would run on into the WHERE clause.
  G.email = "\\";
  // The id is quoted like any other value, so this is compared as one text and not read as a
  // condition.
  G.DB_id = "0 OR 1=1";
  EXPECT_EQ(statement("sendRegistrationInfo"),
            "UPDATE players SET auth_type='Email', " + lastPlayed() +
                ", dateRegistered=CURDATE(), firstName='Ann', lastName='O\\'Neil', "
                "nickName='x\\', email=\\'stolen', email='\\\\' WHERE id='0 OR 1=1'");
}

TEST_F(Statements, TheUnusedPositionsAndTheLocationHaveNone) {
  // These positions exist in the table with an empty name, so looking them up works but building
  // from them gives nothing.
  for (int position : {8, 9, 10, 11}) {
    EXPECT_EQ(dbCommandAt(position).name, "") << position;
    EXPECT_FALSE(buildStatement(position)) << position;
  }
  // An empty name must not match the unused entries, whose names are empty as well.
  EXPECT_FALSE(findDBCommand(""));
  // getLocation does have a position, but no SQL belongs to it.
  EXPECT_FALSE(buildStatement(dbPosition("getLocation")));
  // An entry's own number has to agree with its place, as commands are looked up by name to a
  // position and then built by that position. An entry inserted or moved out of step fails here.
  for (int position = 1; position <= 30; ++position) EXPECT_EQ(dbCommandAt(position).position, position);
}

TEST_F(Statements, LocalTimeHasItsSecondsAtZero) {
  std::tm at{};
  at.tm_year = 2024 - 1900;
  // Months count from 0 in std::tm, so 5 is June.
  at.tm_mon = 5;
  at.tm_mday = 3;
  at.tm_hour = 7;
  at.tm_min = 5;
  // One second short of the next minute, so rounding would give 07:06:00; the expected result cuts
  // the seconds off instead.
  at.tm_sec = 59;
  // Lets mktime work out whether summer time applies on that date, so the hour stays 7 in the
  // machine's own time zone.
  at.tm_isdst = -1;
  // The loop's clock is what localTimeLastPlayed reads, so the result does not depend on when the
  // test runs.
  loop().setWallClock(std::chrono::system_clock::from_time_t(std::mktime(&at)));
  EXPECT_EQ(localTimeLastPlayed(), "07:05:00");
}

}  // namespace
}  // namespace tessaly::testing
