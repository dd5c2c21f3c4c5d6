// Every statement the client builds, run by a real MariaDB server on values built to break
// them: the test plays the server's script (checksum, run, JSON answer) and then looks into
// the database to see that each statement did exactly its work and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "mariadb_server.h"
#include "online/access_db.h"
#include "online/db_answer.h"
#include "online/db_commands.h"
#include "online/db_text.h"
#include "online/online_state.h"
#include "online/sql_escape.h"
#include "online/statements.h"
#include "online_fixture.h"
#include "runtime/core/off_loop.h"
#include "state/gamer_fields.h"

namespace tessaly::testing {
namespace {

using namespace std::string_literals;
using nlohmann::json;

// Tests pick entries by index (0, 3, 5 and 6 are named directly) and hostile() wraps at the
// length, so inserting an entry shifts which value lands in which field. The s suffix on the nul
// entry makes it a std::string of known length; a plain literal would end at its first zero byte.
const std::vector<std::string> kHostile = {
    "O'Brien \"the\" back\\slash \\",
    "nul\0byte\0"s,
    "line\nfeed\r\ncarriage\rreturn\ttab",
    "ctrl-z\x1a end",
    "emoji 😀🙏 ünïcödé 中文",
    "'; DROP TABLE players; --",
    "\\'; DELETE FROM players; -- ",
    "x' OR '1'='1",
    "{G.email} [facebook:x] {#n} % _ ?",
};

// SetUp empties these tables and snapshot() reads them. A table left out of the list would carry
// rows from one test to the next, and a stray write to it would go unnoticed.
const std::vector<std::string> kTables = {"players",        "purchases", "lives_for_gold", "sessions",
                                          "verse_progress", "reports",   "sortedplayers",  "sortedplayers_cron"};

// Wraps around the list, so hostile(9) equals hostile(0). Callers that need distinct values append
// a field name or a number.
std::string hostile(std::size_t i) { return kHostile[i % kHostile.size()]; }

// 64 KB of every hostile kind over again.
std::string longName() {
  // The loop overshoots 64 KB, the cut keeps 65,530 bytes and the emoji adds 4. That gives 65,534
  // bytes, one below the 65,535 a MariaDB TEXT value can hold, with a four-byte character at the
  // very end, where a truncation would show.
  std::string name;
  for (std::size_t i = 0; name.size() < 65536; ++i) name += hostile(i);
  // The cut counts bytes, not characters. One pass of the list is 207 bytes, so byte 65,530 lies
  // 118 bytes into a pass, within the plain ASCII of the DROP TABLE entry. Editing the list moves
  // this point, and it must not land inside a multi-byte character.
  return name.substr(0, 65530) + "😀";
}

// Undoes the form encoding of a statement: "a%27+b" becomes "a' b". Bytes are rebuilt one by one,
// so UTF-8 sequences and zero bytes come out as they were sent.
std::string urldecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // The size test above ensures that both hex digits exist; a percent sign too near the end is
      // copied as it stands. The loop's own step passes the sign and i += 2 passes the digits.
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A result of rows; json's braces would read two-element rows as an object.
json table(const std::vector<std::vector<json>>& rows) {
  json out = json::array();
  for (const auto& row : rows) out.push_back(json(row));
  return out;
}

using Snapshot = std::map<std::string, std::map<std::string, Row>>;  // table → id → row

// Fixture in which the client's HTTP requests are answered from a real database. A test fills G,
// takes a snapshot(), calls exchange() to send one command and have serve() run its statement,
// then compares the tables with the snapshot and reads the touched row. The server is shared by a
// whole suite, while the rows belong to one test.
class MariaDbPeer : public OnlineTest {
 protected:
  // Runs once per suite, and again for Ranking, which inherits it. A start problem is only kept
  // here; SetUp turns it into a skip or a failure for each test.
  static void SetUpTestSuite() {
    server_ = std::make_unique<MariaDbServer>();
    if (!server_->problem().empty()) return;
    const std::string schema = TESSALY_SERVER_SOURCE "/schema.sql";
    std::ifstream in(schema);
    std::stringstream text;
    text << in.rdbuf();
    const auto loaded = server_->run(text.str());
    // A schema file that cannot be opened gives empty text and no SQL error, so emptiness is
    // checked separately.
    if (text.str().empty() || !loaded.error.empty()) {
      ADD_FAILURE() << "cannot load " << schema << ": " << loaded.error;
    }
  }
  static void TearDownTestSuite() { server_.reset(); }

  // A server that could not start skips the test, while another problem fails it. GTEST_SKIP
  // returns from this function only, so a derived SetUp has to ask IsSkipped() before it touches
  // the database.
  void SetUp() override {
    OnlineTest::SetUp();
    if (server_->couldNotStart()) GTEST_SKIP() << "MariaDB server could not start: " << server_->problem();
    ASSERT_EQ(server_->problem(), "");
    for (const auto& table : kTables) ASSERT_EQ(db().run("DELETE FROM " + table).error, "");
    G.DB_id = "0";
  }

  static MariaDbServer& db() { return *server_; }

  // What the server's script does with one request.
  json serve(const rt::FakeHttp::Request& request) {
    // A long statement comes as a form, a short one in the address.
    const std::string url = request.formBody ? "?" + *request.formBody : request.url;
    // The separators are looked for before decoding, so an ampersand that the client
    // percent-encoded inside the statement cannot pass for the start of the checksum. The offsets
    // 3 and 10 used below are the lengths of "?q=" and "&checksum=".
    const auto q = url.find("?q="), amp = url.find("&checksum=");
    EXPECT_NE(q, std::string::npos);
    EXPECT_NE(amp, std::string::npos);
    statement_ = urldecode(std::string_view(url).substr(q + 3, amp - q - 3));
    // The checksum is the decoded statement's length in bytes plus 2, times kMultiplier: 100 bytes
    // must come with 102 * kMultiplier. A character lost or changed in length by the URL encoding
    // therefore shows up here, before the statement runs.
    if (std::stoull(url.substr(amp + 10)) != (statement_.size() + 2) * kMultiplier) {
      ADD_FAILURE() << "checksum refused for " << statement_;
      return "InvalidChecksumException";
    }
    const auto outcome = db().run(statement_);
    if (!outcome.error.empty()) return {{"success", false}, {"error", outcome.error}};
    // A command may hold several statements; the client is given only the result of the last one.
    const ResultSet& last = outcome.sets.back();
    json result = json::array();
    // No columns means the statement returned no result set, and the answer is the affected row
    // count, such as [1] for an update of one row. Otherwise the column names come first and the
    // rows follow, as in [["id","email"],["5","a@b"]]. Cells stay text and SQL NULL becomes JSON
    // null, which is why tests expect "5.00" and not 5.0.
    if (last.columns.empty()) {
      result.push_back(last.affectedRows);
    } else {
      result.push_back(last.columns);
      for (const Row& row : last.rows) {
        json values = json::array();
        for (const Cell& cell : row) values.push_back(cell ? json(*cell) : json());
        result.push_back(values);
      }
    }
    return {{"success", true}, {"result", result}};
  }

  // Sends the command through accessDB, lets the peer answer it and hands the answer back.
  json exchange(const std::string& command) {
    // The count before sending is also the index of the request about to be made. The check after
    // accessDB returns early unless exactly one was added, as requests()[request] might not exist.
    const std::size_t request = sent();
    auto params = std::make_shared<DBParams>();
    params->command = command;
    params->inputs.progress = progress_;  // reportProgress's verse, as the verse reports hand it in
    accessDB(params);
    EXPECT_EQ(sent(), request + 1) << command << " was not sent";
    if (sent() != request + 1) return {};
    const json answer = serve(http().requests()[request]);
    http().answer(request, answer.dump());
    advance(1);
    app().offLoop().waitForRunning();  // a long answer is read off the loop
    advance(0);
    // The client must hold the answer byte for byte, which also shows that the off-loop reading
    // had finished before the tests go on.
    EXPECT_EQ(onlineState.dbWebListenerString, answer.dump());
    // The statement is cut to 600 bytes in the message because some carry a name of 64 KB.
    EXPECT_TRUE(answer.value("success", false)) << command << ": " << answer.dump() << "\n"
                                                << statement_.substr(0, 600);
    return answer;
  }

  // Rows are keyed by their first column, so each table needs a unique first column or rows would
  // overwrite one another. The std::move is only a cast: row[0] is read for the key before the
  // assignment empties the row.
  Snapshot snapshot() {
    Snapshot all;
    for (const auto& table : kTables) {
      for (Row& row : db().rows("SELECT * FROM " + table)) all[table][row[0].value_or("")] = std::move(row);
    }
    return all;
  }

  // Every table is as it was, but for row `id` of `table` (changed, new or gone), or all of
  // `table` when no id is given; with no table at all, nothing may differ.
  void expectOnlyChanged(const Snapshot& before, const std::string& table = "", const std::string& id = "") {
    // Works by taking the permitted row out of both copies and comparing the rest. For an insert
    // with id 7, only the new copy has the row to lose; for a delete, only the old one. It does
    // not prove that the row changed at all, so callers check its columns separately.
    Snapshot after = snapshot();
    Snapshot expected = before;
    if (!table.empty() && id.empty()) {
      after.erase(table);
      expected.erase(table);
    } else if (!table.empty()) {
      after[table].erase(id);
      expected[table].erase(id);
    }
    // Tables without rows have no entry in a snapshot; operator[] on these copies adds an empty
    // one, so empty equals empty.
    for (const auto& t : kTables) EXPECT_TRUE(after[t] == expected[t]) << "table " << t << " changed";
  }

  // The columns of row `id` of `table`, each as stored.
  std::map<std::string, Cell> stored(const std::string& table, const std::string& id) {
    // The id goes into the statement without quotes, so pass only ids that came from the database.
    const auto outcome = db().run("SELECT * FROM " + table + " WHERE id=" + id);
    std::map<std::string, Cell> row;
    if (!outcome.error.empty() || outcome.sets.empty() || outcome.sets[0].rows.size() != 1) {
      ADD_FAILURE() << table << " has no row " << id << " " << outcome.error;
      return row;
    }
    // Pairing names with cells keeps the expectations independent of the column order in the
    // schema.
    for (std::size_t i = 0; i < outcome.sets[0].columns.size(); ++i) {
      row[outcome.sets[0].columns[i]] = outcome.sets[0].rows[0][i];
    }
    return row;
  }

  // Compares only the columns listed and leaves the others alone. Values are compared as stored
  // text, and NULL differs from the empty string. The ASSERT ends this helper at a missing column,
  // not the calling test.
  void expectColumns(const std::map<std::string, Cell>& row, const std::map<std::string, std::string>& expected) {
    for (const auto& [column, value] : expected) {
      const auto found = row.find(column);
      ASSERT_NE(found, row.end()) << "no column " << column;
      EXPECT_EQ(found->second, Cell(value)) << "column " << column;
    }
  }

  // Uses the database's own date, not the test machine's. If a row is stored just before midnight
  // and checked just after, its date equals yesterday's and still passes. NULL fails.
  void expectToday(const std::map<std::string, Cell>& row, std::initializer_list<const char*> columns) {
    const Cell today = db().value("SELECT CURDATE()");
    const Cell yesterday = db().value("SELECT CURDATE() - INTERVAL 1 DAY");  // the day may have turned since
    for (const char* column : columns) {
      const Cell& value = row.at(column);
      EXPECT_TRUE(value && (value == today || value == yesterday)) << column << " = " << value.value_or("NULL");
    }
  }

  // A row of players written with the server's own escaping, not ours; its id.
  std::string addPlayer(const std::map<std::string, std::string>& columns) {
    // Expected data is written with the server's escaping so that a mistake in escapeSqlString
    // cannot cancel itself out between writing and reading. Column names are pasted in unescaped
    // and must be constants. LAST_INSERT_ID() is kept per connection, so it has to be read on the
    // one that did the insert.
    std::string names, values;
    for (const auto& [column, value] : columns) {
      names += (names.empty() ? "" : ", ") + column;
      values += (values.empty() ? "'" : ", '") + db().serverEscape(value) + "'";
    }
    EXPECT_EQ(db().run("INSERT INTO players (" + names + ") VALUES (" + values + ")").error, "");
    return db().value("SELECT LAST_INSERT_ID()").value_or("");
  }

  // Every text field the server row mirrors gets a value of its own built to break statements.
  void giveHostileRecord() {
    // The field's name is appended to the hostile text, so two fields never share a value and a
    // statement that swaps two columns is caught. The counter moves only for fields that are
    // filled.
    std::size_t i = 0;
    for (const auto& entry : gamerFields()) {
      if (entry.serverColumn.empty() || entry.defaultValue.kind != GamerDefault::Kind::Text) continue;
      // DB_id has to stay usable for finding the row, and amountSpent is given a number below.
      if (entry.name == "DB_id" || entry.name == "amountSpent") continue;
      G.*(entry.member) = hostile(i++) + " " + std::string(entry.name);
    }
    G.level = 12;
    G.score = 1234.56789012345;
    G.accuracy = 87.5;
    G.goldCoins = 41;
    G.lives = 6;
    G.buyer = 1;
    G.fbLoginAttempts = 3;
    G.numberOfBlanksAttempted = 400;
    G.numberOfBlanksFilledCorrectly = 350;
    G.bookNumber = 43;
    G.chapter = 3;
    G.verse = 16;
    G.screensPlayed = 133;
    G.bestFinishedAccuracy = 91.25;
    G.page = 14;
    G.amountSpent = 2.97;
    // The currency sign, the thousands comma and the trailing quote and backslash must be gone
    // from the amount, which the purchase test expects as 1234.50, while the price column keeps
    // this text unchanged.
    onlineState.price = "€1,234.50 '\\";
    onlineState.itemPurchased = hostile(0) + hostile(5);
    onlineState.howManyPurchased = "20:50";
    onlineState.numberOfLivesReceivedForTradingGold = 3;
    onlineState.numberOfGoldTradedForLives = 30;
    progress_ = hostile(6) + "43:3:16";
  }

  // Reads G at the moment of the call, so it describes what was sent only while G has not been
  // changed since the exchange.
  std::map<std::string, std::string> deviceColumns() const {
    return {{"devicePlatform", G.platform.text()},
            {"devicePlatformVersion", G.platformVersion.text()},
            {"deviceDetails", G.androidApiLeveloriOSmodel.text()},
            {"deviceCountry", G.systemLocaleCountry.text()},
            {"deviceLanguage", G.systemLocaleLanguage.text()}};
  }

  // One pointer serves both suites: TearDownTestSuite stops the first suite's server before the
  // next suite starts its own.
  static inline std::unique_ptr<MariaDbServer> server_;
  // The last statement that serve() decoded, kept so that exchange() can show it when the server
  // refuses it.
  std::string statement_;
  std::string progress_;  // the verse reportProgress sends
};

// Two separate checks: our escaped text equals what the server's own function gives, and the
// literal, once parsed by the server, yields the original bytes. The second would still catch a
// wrong quoting around correctly escaped text.
TEST_F(MariaDbPeer, OurEscapingIsTheServersOwn) {
  std::vector<std::string> values = kHostile;
  values.push_back(longName());
  for (const auto& value : values) {
    EXPECT_EQ(escapeSqlString(value), db().serverEscape(value)) << value.substr(0, 80);
    EXPECT_EQ(db().value("SELECT " + sqlStringLiteral(value)), Cell(value)) << value.substr(0, 80);
  }
}

// Follows one record through its life, so the order counts: createRecord makes the row, its id
// goes into G.DB_id, and the later commands must change that row alone. A fresh snapshot before
// each command keeps the changes of one step from hiding those of another.
TEST_F(MariaDbPeer, WritingCommandsStoreTheRecordByteForByte) {
  giveHostileRecord();
  // Under a padding collation, SQL treats 'a' and 'a ' as equal, so a plain comparison of device
  // identifiers could reach this row as well.
  const auto lookAlike = addPlayer({{"deviceID", G.deviceID.text() + " "}});  // trailing space: another device
  const auto otherCase = addPlayer({{"deviceID", "X" + G.deviceID.text()}});

  auto before = snapshot();
  exchange("createRecord");
  // The highest id is taken to be the new row. If it were an older one, the new row would remain
  // as a difference and the next check would fail.
  const std::string id = db().value("SELECT MAX(id) FROM players").value_or("");
  expectOnlyChanged(before, "players", id);
  auto row = stored("players", id);
  expectColumns(row, {{"deviceID", G.deviceID.text()}, {"emailValidationCode", "0"}, {"gameVersion", "2.8133"}});
  G.DB_id = id;

  processFlags.newRecordCreated = true;
  before = snapshot();
  exchange("createFirstFields");
  expectOnlyChanged(before, "players", id);
  row = stored("players", id);
  expectColumns(row, deviceColumns());
  expectColumns(row, {{"deviceArchitecture", G.deviceArchitecture.text()},
                      {"deviceManufacturer", G.deviceManufacturer.text()},
                      {"deviceModel", G.deviceModel.text()},
                      {"gameVersion", onlineState.gameVersion},
                      {"store", G.store.text()},
                      {"emailValidationCode", "0"},
                      {"localTimeLastPlayed", localTimeLastPlayed()}});
  expectToday(row, {"dateLastPlayed", "dateFirstPlayed"});
  // The server sets this time itself and the exact value cannot be predicted, so the test asks
  // only that it is not NULL.
  EXPECT_TRUE(row.at("timeLastPlayed"));

  before = snapshot();
  exchange("sendIPandCountry");
  expectOnlyChanged(before, "players", id);
  expectColumns(stored("players", id), {{"ipAddress", G.ipAddress.text()}, {"ipCountry", G.ipCountry.text()}});

  // Replaces whatever giveHostileRecord() put there with the plain value that sendRegistrationInfo
  // must store further down.
  G.auth_type = "FB";
  G.supportUs = hostile(3) + "MAYBE";
  before = snapshot();
  exchange("updateMainGameVariables");
  expectOnlyChanged(before, "players", id);
  row = stored("players", id);
  expectColumns(row, deviceColumns());
  expectColumns(row, {{"deviceID", G.deviceID.text()},
                      {"notificationsToken", G.notificationsToken.text()},
                      {"rating", G.rating.text()},
                      {"clickedKnowGod", G.clickedKnowGod.text()},
                      {"clickedJFP", G.clickedJFP.text()},
                      {"clickedZVN", G.clickedZVN.text()},
                      {"clickedAd", G.clickedAd.text()},
                      {"facebook_ID", G.facebook_ID.text()},
                      {"emailValidationCode", ""},
                      {"iOSplayerID", G.iOSplayerID.text()},
                      {"iOSplayerName", G.iOSplayerName.text()},
                      {"supportUs", G.supportUs.text()},
                      {"blanksAttempted", "400"},
                      {"blanksFilled", "350"},
                      {"accuracy", "87.5"},
                      {"score", dbNumberText(G.score.number())},
                      {"level", "12"},
                      {"screensPlayed", "133"},
                      {"lives", "6"},
                      {"fbLoginAttempts", "3"},
                      {"buyer", "1"},
                      {"amountSpent", "2.97"},
                      {"bookNumber", "43"},
                      {"chapter", "3"},
                      {"verse", "16"},
                      {"goldCoins", "41"}});
  EXPECT_EQ(row.at("share"), std::nullopt);  // read by the client, never sent

  // Pushes the registration statement past 64 KB, and the column must give the whole name back
  // without truncation.
  G.nickName = longName();
  before = snapshot();
  exchange("sendRegistrationInfo");
  expectOnlyChanged(before, "players", id);
  row = stored("players", id);
  expectColumns(row, {{"auth_type", "FB"},
                      {"firstName", G.firstName.text()},
                      {"lastName", G.lastName.text()},
                      {"nickName", G.nickName.text()},
                      {"facebook_ID", G.facebook_ID.text()},
                      {"email", G.email.text()}});
  expectToday(row, {"dateRegistered"});

  // std::tuple is spelled out because the loop needs one element type to deduce from the braces.
  // The values are the texts of the numbers set in giveHostileRecord().
  for (const auto& [command, column, value] : {std::tuple{"setBestFinishedAccuracy", "bestFinishedAccuracy", "91.25"},
                                               std::tuple{"reportPage", "page", "14"}}) {
    before = snapshot();
    exchange(command);
    expectOnlyChanged(before, "players", id);  // reportPage finds the row by device: not the look-alikes
    expectColumns(stored("players", id), {{column, value}});
  }
  EXPECT_EQ(stored("players", lookAlike).at("page"), std::nullopt);
  EXPECT_EQ(stored("players", otherCase).at("page"), std::nullopt);

  before = snapshot();
  exchange("sendLocation");
  expectOnlyChanged(before, "players", id);
  expectColumns(stored("players", id), {{"ipAddress", G.ipAddress.text()},
                                        {"cityAndState", G.cityAndState.text()},
                                        {"longitude", G.longitude.text()},
                                        {"latitude", G.latitude.text()},
                                        {"ipCountry", G.ipCountry.text()}});

  // A record id that tries to widen the condition names no row.
  G.DB_id = "0' OR '1'='1";
  // Pasted between quotes as it is, this id would read id='0' OR '1'='1' and match each row.
  // Escaped, it is a single string, which MariaDB reduces to its leading number 0 when comparing
  // it with a numeric id, and no row has that id.
  before = snapshot();
  exchange("updateMainGameVariables");
  expectOnlyChanged(before);
}

// Each command must insert a single row into its own table and leave the others untouched,
// including the players table.
TEST_F(MariaDbPeer, ReportingCommandsAddOneRowEach) {
  giveHostileRecord();
  // The expected texts are copied out of G and onlineState while the array is built, so
  // giveHostileRecord() has to run first. The today list names columns that the server fills with
  // its date.
  struct Case {
    const char* command;
    const char* table;
    std::map<std::string, std::string> columns;
    std::vector<const char*> today;
  } cases[] = {
      {"reportPurchase",
       "purchases",
       {{"deviceID", G.deviceID.text()},
        {"iOSplayerID", G.iOSplayerID.text()},
        {"price", onlineState.price},
        {"amount", "1234.50"},
        {"itemPurchased", onlineState.itemPurchased},
        {"howManyPurchased", "20:50"},
        {"devicePlatform", G.platform.text()},
        {"devicePlatformVersion", G.platformVersion.text()},
        {"deviceDetails", G.androidApiLeveloriOSmodel.text()},
        {"deviceCountry", G.systemLocaleCountry.text()},
        {"deviceLanguage", G.systemLocaleLanguage.text()},
        {"IPaddress", G.ipAddress.text()},
        {"IPcountry", G.ipCountry.text()},
        {"store", G.store.text()},
        {"gameVersion", onlineState.gameVersion},
        {"level", "12"},
        {"lives", "6"},
        {"goldCoins", "41"}},
       {"purchaseDate"}},
      {"reportGoldForLivesTrade",
       "lives_for_gold",
       {{"deviceID", G.deviceID.text()}, {"lives", "3"}, {"gold", "30"}},
       {"dateTraded"}},
      {"reportSession", "sessions", {{"deviceID", G.deviceID.text()}}, {"serverDateOfSession"}},
      {"reportProgress", "verse_progress", {{"deviceID", G.deviceID.text()}, {"progress", progress_}}, {}},
      {"reportInternalAdClick", "reports", {{"deviceID", G.deviceID.text()}, {"clickedUVAd", "YES"}}, {"serverDate"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const auto before = snapshot();
    exchange(c.command);
    // As in the writing test, a wrong guess at the new id makes the following comparison fail
    // instead of passing quietly.
    const std::string id = db().value("SELECT MAX(id) FROM " + std::string(c.table)).value_or("");
    expectOnlyChanged(before, c.table, id);
    const auto row = stored(c.table, id);
    expectColumns(row, c.columns);
    for (const char* column : c.today) expectToday(row, {column});
  }
}

// Checks the shape that the client's readers depend on: names in the first row, data after it, and
// no data row when nothing matches. The reading commands before the purchases must also leave the
// tables as they were.
TEST_F(MariaDbPeer, ReadingCommandsAnswerWithTheColumnNamesFirst) {
  giveHostileRecord();
  const std::string me = addPlayer({{"deviceID", G.deviceID.text()},
                                    {"iOSplayerID", G.iOSplayerID.text()},
                                    {"email", G.email.text()},
                                    {"nickName", longName()},
                                    {"bestFinishedAccuracy", "91.25"}});
  // A near-twin: the device differs by a trailing space and the player id by a leading X. If a
  // lookup matched it too, the answers below would have an extra row.
  addPlayer({{"deviceID", G.deviceID.text() + " "}, {"iOSplayerID", "X" + G.iOSplayerID.text()}, {"email", "a@b"}});
  G.DB_id = me;
  const std::string email = G.email.text();

  const auto before = snapshot();
  EXPECT_EQ(exchange("getDB_id")["result"], table({{"id", "email"}, {me, email}}));
  EXPECT_EQ(exchange("findIDfromIOSplayerID")["result"], table({{"id", "email"}, {me, email}}));
  EXPECT_EQ(exchange("getBestFinishedAccuracy")["result"], table({{"bestFinishedAccuracy"}, {"91.25"}}));
  const std::string device = G.deviceID.text();  // the restore reads the device's own details back into G
  const json restored = exchange("restoreDeviceRecord")["result"];
  expectOnlyChanged(before);
  json columns = json::array();
  // The ordinal position is the order in which SELECT * returns columns, so the restored header
  // has to list the whole table in that order.
  for (const Row& r : db().rows("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'tessaly' "
                                "AND TABLE_NAME = 'players' ORDER BY ORDINAL_POSITION")) {
    columns.push_back(r[0].value_or(""));
  }
  ASSERT_EQ(restored.size(), 2u);
  EXPECT_EQ(restored[0], columns);
  EXPECT_EQ(getDBfieldResponse("id", restored), json(me));
  EXPECT_EQ(getDBfieldResponse("nickName", restored), json(longName()));
  EXPECT_EQ(getDBfieldResponse("deviceID", restored), json(device));

  // No purchase yet: the sum is null, which the client reads as absent.
  const json none = exchange("sumTotalPurchase")["result"];
  EXPECT_EQ(none, table({{"sum(amount)"}, {nullptr}}));
  EXPECT_FALSE(getDBfieldResponse("sum(amount)", none));
  // These two purchases are stored under the old player id and the $5.00 one under the new "G:"
  // id, all three from one device. Summing by player thus gives 5.00, and summing by device gives
  // 0.99 + 1.99 + 5.00 = 7.98.
  for (const char* price : {"$0.99", "$1.99"}) {
    onlineState.price = price;
    exchange("reportPurchase");
  }
  effectsState.isAndroid = 0;
  G.iOSplayerID = "G:" + G.iOSplayerID.text();  // long enough to be summed by player
  onlineState.price = "$5.00";
  exchange("reportPurchase");
  EXPECT_EQ(exchange("sumTotalPurchase")["result"], table({{"sum(amount)"}, {"5.00"}}));
  effectsState.isAndroid = 1;
  EXPECT_EQ(exchange("sumTotalPurchase")["result"], table({{"sum(amount)"}, {"7.98"}}));

  exchange("reportProgress");
  const json progress = exchange("restoreProgress")["result"];
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(getDBfieldResponse("progress", progress), json(progress_));

  G.deviceID = "a device without a record";
  // A lookup without a match still brings the header row, so an answer of size 1 means "not found"
  // and not an error.
  EXPECT_EQ(exchange("getDB_id")["result"], table({{"id", "email"}}));
}

// Thirty registered players whose rank is their number (pairs share a level; accuracy
// decides), two unregistered ones at the top levels, and the server's own ranking filled.
class Ranking : public MariaDbPeer {
 protected:
  // The level is 30 - (k - 1) / 2 in whole numbers: players 1 and 2 get 30, 3 and 4 get 29, and 25
  // gets 18. Within a pair the odd number has accuracy 90.5 against 80 and ranks first, so rank
  // and k agree.
  void SetUp() override {
    MariaDbPeer::SetUp();
    // The skip in the base SetUp ended only that function; without this line the inserts would go
    // to a server that never started.
    if (IsSkipped()) return;
    giveHostileRecord();
    for (int k = 1; k <= 30; ++k) {
      const bool mine = k == kMine;
      const std::string id = addPlayer({{"deviceID", mine ? G.deviceID.text() : "secret-device-" + std::to_string(k)},
                                        {"email", mine ? G.email.text() : "secret-" + std::to_string(k) + "@mail"},
                                        {"nickName", mine ? longName() : hostile(k) + std::to_string(k)},
                                        {"cityAndState", hostile(k + 1)},
                                        {"facebook_ID", std::to_string(1000000000 + k)},
                                        {"iOSplayerName", hostile(k + 2)},
                                        {"level", std::to_string(30 - (k - 1) / 2)},
                                        {"accuracy", k % 2 ? "90.5" : "80"}});
      if (mine) G.DB_id = id;
      ids_.push_back(id);
      ASSERT_EQ(
          db().run("INSERT INTO sortedplayers_cron (id, `rank`) VALUES (" + id + ", " + std::to_string(k) + ")").error,
          "");
    }
    // One has an empty e-mail and the other none given. Their levels are above 30, so counting
    // either would push the thirty ranks down and break the expectations.
    addPlayer({{"deviceID", "secret-unregistered"}, {"email", ""}, {"level", "99"}, {"accuracy", "100"}});
    addPlayer({{"deviceID", "secret-unregistered-too"}, {"level", "98"}, {"accuracy", "100"}});
    G.registration = 1;
  }

  // The ranks of the data rows, and a check of every row's columns.
  std::vector<int> ranks(const json& answer) {
    // Ranks are returned in the order of the answer, so comparing them with span() checks the
    // sorting as well as the selection.
    const json& result = answer["result"];
    EXPECT_EQ(result.at(0), json({"rank", "level", "accuracy", "nickName", "cityAndState", "facebook_ID",
                                  "iOSplayerName", "deviceID"}));
    // Searches the whole answer, not just the device column, for the prefix that the other
    // players' devices and e-mails were given in SetUp.
    EXPECT_EQ(answer.dump().find("secret-"), std::string::npos) << "another player's device or e-mail was sent";
    std::vector<int> out;
    for (std::size_t i = 1; i < result.size(); ++i) {
      const int rank = std::stoi(result[i][0].get<std::string>());
      out.push_back(rank);
      // The device column is filled only in the player's own row and is empty in the others.
      EXPECT_EQ(result[i][7], json(rank == kMine ? G.deviceID.text() : "")) << "rank " << rank;
      EXPECT_EQ(result[i][3], json(rank == kMine ? longName() : hostile(rank) + std::to_string(rank)));
      EXPECT_EQ(result[i][1], json(std::to_string(30 - (rank - 1) / 2)));
    }
    return out;
  }

  // Both ends are included, and it counts down when first is larger: span(4, 2) is 4, 3, 2.
  static std::vector<int> span(int first, int last) {
    std::vector<int> out;
    for (int r = first; first <= last ? r <= last : r >= last; first <= last ? ++r : --r) out.push_back(r);
    return out;
  }

  // Rank 25 leaves more than twenty players above and five below, so the range test meets the end
  // of the list but not its start.
  static constexpr int kMine = 25;
  // ids_[k - 1] is the database id of the player with rank k.
  std::vector<std::string> ids_;
};

// The range starts 20 ranks above the player, at 25 - 20 = 5, and stops at 30 because no one ranks
// lower.
TEST_F(Ranking, TheServersRankingIsReadAroundThePlayer) {
  const auto before = snapshot();
  EXPECT_EQ(ranks(exchange("getTopPlayerFromCronRank")), std::vector<int>{1});
  EXPECT_EQ(ranks(exchange("rankPlayersAndGetRange")), span(kMine - 20, 30));
  expectOnlyChanged(before);
}

TEST_F(Ranking, TheClientsOwnRankingCountsRegisteredPlayersByLevelThenAccuracy) {
  // A leftover row from an earlier ranking. The command has to clear it, since the table is later
  // expected to hold exactly the thirty players.
  ASSERT_EQ(db().run("INSERT INTO sortedplayers (id, `rank`) VALUES (999999, 1)").error, "");
  auto before = snapshot();
  EXPECT_EQ(ranks(exchange("rankPlayersAndReturnMyRank")), std::vector<int>{kMine});
  // The whole table is exempt here because it is rebuilt; its contents are compared in full just
  // below.
  expectOnlyChanged(before, "sortedplayers");
  std::vector<Row> expected;
  for (int k = 1; k <= 30; ++k) expected.push_back({ids_[static_cast<std::size_t>(k - 1)], std::to_string(k)});
  EXPECT_EQ(db().rows("SELECT id, `rank` FROM sortedplayers ORDER BY `rank`"), expected);

  // Taken again after the rebuild: the commands from here on only read the ranking that the first
  // one wrote, so they depend on it having run.
  before = snapshot();
  EXPECT_EQ(ranks(exchange("getTopPlayer")), std::vector<int>{1});
  G.rank = std::to_string(kMine);
  EXPECT_EQ(ranks(exchange("get6playersAbove")), span(kMine - 1, kMine - 6));
  // There is room for 10 and the list already holds 7 ranks, so 3 places are left. The ranks after
  // the last one, 24, are expected: 25, 26 and 27.
  onlineState.totalNumberOfRankingsWeHaveRoomToDisplay = 10;
  onlineState.DB_rankList = {"1", "19", "20", "21", "22", "23", "24"};
  EXPECT_EQ(ranks(exchange("get2playersBelow")), span(kMine, kMine + 2));
  G.rank = "5";
  EXPECT_EQ(ranks(exchange("get6playersAbove")), span(4, 2));  // rank 1 is never among them
  expectOnlyChanged(before);
}

}  // namespace
}  // namespace tessaly::testing
