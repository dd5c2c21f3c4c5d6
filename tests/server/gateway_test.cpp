// The statement gateway on both storages: answers in the game's format, refusals that change
// nothing, the ranking rebuild, and the location endpoint.
#include "server/gateway.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "backend_fixture.h"
#include "server/geo_locator.h"
#include "server/ranking_refresher.h"
#include "server/running_server.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;
using server::Cell;

// The head shared by the ranking statements; the caller appends FROM with a ranking table as s and
// players as p. The tests read cells by position: column 0 is the rank and column 1 the level. A
// deviceID is shown only for dev-1 and is blank for anybody else.
constexpr const char* kRank =
    "SELECT s.`rank`, p.level, p.accuracy, p.nickName, p.cityAndState, p.facebook_ID, p.iOSplayerName, "
    "CASE WHEN p.deviceID = 'dev-1' THEN p.deviceID ELSE '' END AS deviceID";

// Turns %XX into the byte it names, so a corpus line can hold a line break or a control character.
// A % with fewer than two characters after it is copied as it is. Two characters that do not start
// with a hex digit make stoi throw, so a literal percent sign before other text is written %25.
std::string percentDecoded(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && i + 2 < line.size()) {
      out += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += line[i];
    }
  }
  return out;
}

// Blank lines and # lines are dropped before decoding, so a statement that itself begins with #
// can be written with %23. A file that cannot be opened gives an empty list, not an error; the
// caller has to check the size.
std::vector<std::string> refusalCorpus() {
  std::ifstream in(TESSALY_SERVER_SOURCE "/../tests/server/refusal_corpus.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(percentDecoded(line));
  }
  return lines;
}

// Runs a test body against the storage given by GetParam(). Statements under test go through
// gateway_, while rows() and connection() reach the tables directly, to prepare data the gateway
// is not asked to write and to check what it left behind.
class Gateway : public BackendTest {
 protected:
  // The base comes first because the gateway is built on its database(). When the base skips the
  // test, gateway_ stays null and the body does not run.
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    // The 7 is the factor the checksums below are computed with, and whereAmI is the token the
    // location test sends.
    gateway_ = std::make_unique<server::Gateway>(server::GatewaySettings{7, "whereAmI"}, database(), geo_);
  }
  // Sends with a valid checksum, (length in bytes + 2) * 7: a statement of 48 bytes needs 350. The
  // caller's address is always "test", so tests about addresses or wrong checksums call
  // accessDatabase themselves.
  json send(const std::string& statement) {
    const std::string checksum = std::to_string((statement.size() + 2) * 7);
    return json::parse(gateway_->accessDatabase(statement, checksum, "test"));
  }
  // A registered player of `level` and `accuracy` (no e-mail: unregistered); its id.
  std::string addPlayer(const std::string& device, const char* email, int level, double accuracy) {
    // The row is created by the game's own INSERT through the gateway; level, accuracy and e-mail
    // are then set directly on the connection.
    send("INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ('" + device + "', 0, '1')");
    // The newest row has the highest id, which holds as long as nothing else inserts players in
    // between.
    const std::string id = rows("SELECT MAX(id) FROM players")[0][0].value();
    connection().run("UPDATE players SET level = ?, accuracy = ?, email = ? WHERE id = ?",
                     {std::to_string(level), std::to_string(accuracy), email ? email : "", id});
    // The parameters above are strings and cannot carry NULL, so it is set in a second step. Null
    // and "" stay distinct cases, and the rankings must leave out both.
    if (!email) connection().run("UPDATE players SET email = NULL WHERE id = ?", {id});
    return id;
  }

  // Declared before gateway_, so it is destroyed after the gateway that was given it.
  server::GeoLocator geo_;
  std::unique_ptr<server::Gateway> gateway_;
};

TEST_P(Gateway, ReadsAnswerWithTheColumnNamesFirstAndNullForNothing) {
  EXPECT_EQ(send("SELECT id, email FROM players WHERE deviceID='nobody'"),
            json::parse(R"({"success":true,"result":[["id","email"]]})"));
  // The SQL text holds d\'1, an escaped quote inside the literal, so the stored device is d'1. A
  // write answers with its row count instead of a table.
  const json created =
      send("INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ('d\\'1', 0, '2.8133')");
  EXPECT_EQ(created, json::parse(R"({"success":true,"result":[1]})"));
  const std::string id = rows("SELECT id FROM players")[0][0].value();
  EXPECT_EQ(send("SELECT id, email FROM players WHERE deviceID='d\\'1'")["result"],
            json::parse(R"([["id","email"],[")" + id + R"(",null]])"));
  // SUM over no rows still yields one row holding NULL, unlike the plain SELECT above, which
  // yields only the header.
  EXPECT_EQ(send("SELECT SUM(amount) AS `sum(amount)` FROM purchases WHERE deviceID='d\\'1'")["result"],
            json::parse(R"x([["sum(amount)"],[null]])x"));
  // An update names its row by id; another id matches nothing and still answers.
  EXPECT_EQ(send("UPDATE players SET bestFinishedAccuracy='91.25' WHERE id='" + id + "'")["result"], json({1}));
  // The same value again must still count 1: the answer is rows matched, not rows changed, which
  // is what MariaDB reports by default.
  EXPECT_EQ(send("UPDATE players SET bestFinishedAccuracy='91.25' WHERE id='" + id + "'")["result"], json({1}));
  // The escaped quotes keep the whole text one literal, so the OR never becomes a condition and no
  // row matches. The read below confirms that 91.25 survived.
  EXPECT_EQ(send("UPDATE players SET bestFinishedAccuracy='1' WHERE id='0\\' OR \\'1\\'=\\'1'")["result"], json({0}));
  EXPECT_EQ(send("SELECT bestFinishedAccuracy FROM players WHERE id='" + id + "'")["result"],
            json::parse(R"([["bestFinishedAccuracy"],["91.25"]])"));
}

TEST_P(Gateway, AChecksumThatDoesNotBelongToTheTextIsTheExceptionTheGameLooksFor) {
  const std::string statement = "SELECT id, email FROM players WHERE deviceID='x'";
  const std::string right = std::to_string((statement.size() + 2) * 7);
  // The checksum is compared as exact text. For these 48 bytes 350 is right; 336 (without the +
  // 2), 0350, +350 and 350 with a trailing space all fail, though a lenient number parser would
  // take the last three as equal. The 23 digits overflow 64 bits and must be refused like the
  // rest.
  for (const std::string& checksum : {std::string(), std::string("0"), std::to_string(statement.size() * 7),
                                      "0" + right, "+" + right, right + " ", std::string("99999999999999999999999")}) {
    const std::string answer = gateway_->accessDatabase(statement, checksum, "test");
    EXPECT_NE(answer.find(server::kInvalidChecksum), std::string::npos) << checksum;
  }
  EXPECT_EQ(json::parse(gateway_->accessDatabase(statement, right, "test"))["success"], true);
}

TEST_P(Gateway, TheClientsOwnRankingIsRebuiltAndReadInOneStatement) {
  std::vector<std::string> ids;
  // Gives (level, accuracy) of (10,80), (10,50), (9,80), (9,50), (8,80), already in ranking order,
  // so ids[k] must get rank k + 1 and ids[3] rank 4.
  for (int k = 0; k < 5; ++k) ids.push_back(addPlayer("r" + std::to_string(k), "a@b", 10 - k / 2, k % 2 ? 50 : 80));
  const std::string me = ids[3];
  // Both would take the first places if they were counted: NULL <> '' is not true in SQL, and
  // neither is '' <> ''.
  addPlayer("unregistered", nullptr, 99, 100);
  addPlayer("no-mail", "", 98, 100);
  const json answer = send(
      "DELETE FROM sortedplayers; INSERT INTO sortedplayers (id, `rank`) SELECT id, ROW_NUMBER() OVER (ORDER BY "
      "level DESC, accuracy DESC, id) FROM players WHERE email <> ''; " +
      std::string(kRank) +
      " FROM sortedplayers s JOIN players p ON p.id = s.id WHERE s.`rank` = (SELECT `rank` FROM "
      "sortedplayers WHERE id='" +
      me + "')");
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["result"][1][0], "4");
  EXPECT_EQ(rows("SELECT id FROM sortedplayers ORDER BY `rank`"),
            (TableRows{{ids[0]}, {ids[1]}, {ids[2]}, {ids[3]}, {ids[4]}}));
}

TEST_P(Gateway, TheServersRankingCountsRegisteredPlayersByLevelThenAccuracyAndTiesByAge) {
  // c and b share level 7 and are parted by accuracy, 90 before 60. a and d are equal in both, so
  // the lower id, a, goes first.
  const std::string a = addPlayer("a", "a@x", 5, 70), b = addPlayer("b", "b@x", 7, 60),
                    c = addPlayer("c", "c@x", 7, 90);
  const std::string d = addPlayer("d", "d@x", 5, 70);
  addPlayer("e", nullptr, 50, 100);
  addPlayer("f", "", 50, 100);
  const std::string cron = tableOn(GetParam(), "sortedplayers_cron");
  // A stale row holding rank 1 for an id no player has; the refresh must replace the table's
  // contents, not add to them.
  connection().execute("INSERT INTO " + cron + " (id, `rank`) VALUES (999, 1)");  // long gone
  ASSERT_GE(server::refreshRankingOnce(connection()), 0);
  EXPECT_EQ(rows("SELECT id, `rank` FROM " + cron + " ORDER BY `rank`"),
            (TableRows{{c, "1"}, {b, "2"}, {a, "3"}, {d, "4"}}));
  const json top =
      send(std::string(kRank) + " FROM sortedplayers_cron s JOIN players p ON p.id = s.id WHERE s.`rank` = 1");
  EXPECT_EQ(top["result"][1][1], "7");
}

// More players than SQLite copies at once (50,000), and two refreshes, so that the ranking is whole
// across the slices and after the tables have traded places.
TEST_P(Gateway, ARankingOfManyPlayersIsWholeAfterEveryRefresh) {
  constexpr int kMany = 60001;
  const std::string n = std::to_string(kMany);
  if (GetParam() == Backend::MariaDb) {
    // The two moduli give 97 * 89 = 8633 pairs for 60001 players, so about seven share each pair
    // and the order by id is exercised too.
    connection().execute(
        "INSERT INTO players (email, level, accuracy) SELECT 'a@x', seq % 97, seq % 89 FROM seq_1_to_" + n);
  } else {
    connection().execute("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n +
                         ") INSERT INTO players (email, level, accuracy) SELECT 'a@x', i % 97, i % 89 FROM k");
  }
  connection().execute("UPDATE players SET email = '' WHERE id % 1000 = 0");
  // The update above empties the e-mail of 60 players, ids 1000 to 60000, which leaves 59941 to
  // rank.
  const std::string ranked = std::to_string(kMany - kMany / 1000);
  const std::string cron = tableOn(GetParam(), "sortedplayers_cron");
  for (int refresh = 0; refresh < 2; ++refresh) {
    ASSERT_GE(server::refreshRankingOnce(connection()), 0);
    // Count, distinct count and highest rank all equal, with 1 the lowest, means the ranks run
    // from 1 without gap or duplicate.
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT `rank`), MIN(`rank`), MAX(`rank`) FROM " + cron),
              (TableRows{{ranked, ranked, "1", ranked}}));
    // Each rank follows the one before it in the ranking's order.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + cron + " a JOIN " + cron +
                   " b ON b.`rank` = a.`rank` + 1 "
                   "JOIN players pa ON pa.id = a.id JOIN players pb ON pb.id = b.id WHERE pa.level < pb.level OR "
                   "(pa.level = pb.level AND (pa.accuracy < pb.accuracy OR (pa.accuracy = pb.accuracy AND pa.id > "
                   "pb.id)))"),
              (TableRows{{"0"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + cron + " s JOIN players p ON p.id = s.id WHERE p.email = ''"),
              (TableRows{{"0"}}));
  }
}

// One process of several takes the refresh for a period; the next period is anybody's.
TEST_P(Gateway, TheRefreshLeaseIsHeldByOneProcessForItsPeriod) {
  // Taken at 1000 for 60, it ends at 1060: refused at 1059, free at 1060, and then held by b until
  // 1120. Leases of different names do not affect each other.
  EXPECT_TRUE(server::takeLease(connection(), "ranking", "a", 1000, 60));
  EXPECT_FALSE(server::takeLease(connection(), "ranking", "b", 1030, 60));
  EXPECT_FALSE(server::takeLease(connection(), "ranking", "a", 1059, 60)) << "not even its holder before the end";
  EXPECT_TRUE(server::takeLease(connection(), "ranking", "b", 1060, 60));
  EXPECT_TRUE(server::takeLease(connection(), "other work", "a", 1060, 60));
  EXPECT_EQ(rows("SELECT holder, expiresAt FROM server_leases WHERE name = 'ranking'"), (TableRows{{"b", "1120"}}));
}

TEST_P(Gateway, OneCallerRebuildsTheLiveRankingOncePerWhile) {
  const std::string me = addPlayer("dev-1", "me@x", 3, 50);
  const std::string live =
      "DELETE FROM sortedplayers; INSERT INTO sortedplayers (id, `rank`) SELECT id, ROW_NUMBER() OVER (ORDER BY "
      "level DESC, accuracy DESC, id) FROM players WHERE email <> ''; " +
      std::string(kRank) +
      " FROM sortedplayers s JOIN players p ON p.id = s.id WHERE s.`rank` = (SELECT `rank` FROM sortedplayers WHERE "
      "id='" +
      me + "')";
  const std::string checksum = std::to_string((live.size() + 2) * 7);
  // Called directly because the address matters here: the same statement is refused when the first
  // address repeats it, yet answered for a second one.
  EXPECT_EQ(json::parse(gateway_->accessDatabase(live, checksum, "198.51.100.1"))["success"], true);
  EXPECT_EQ(json::parse(gateway_->accessDatabase(live, checksum, "198.51.100.1"))["success"], false);
  EXPECT_EQ(json::parse(gateway_->accessDatabase(live, checksum, "198.51.100.2"))["success"], true);
}

TEST_P(Gateway, TheLocationAnswersForTheCallerOnlyWithTheToken) {
  // 8 is the length of whereAmI. whereAmX is as long, so its checksum is valid too and only the
  // token can be the reason for its refusal.
  const std::string checksum = std::to_string((8 + 2) * 7);
  EXPECT_EQ(json::parse(gateway_->location("whereAmI", checksum, "127.0.0.1")),
            json::parse(R"({"success":true,"result":{"ip":"127.0.0.1"}})"));
  EXPECT_EQ(json::parse(gateway_->location("whereAmX", checksum, "127.0.0.1"))["success"], false);
  EXPECT_NE(gateway_->location("whereAmI", "1", "127.0.0.1").find(server::kInvalidChecksum), std::string::npos);
}

// Every statement of the corpus reaches the real server with a valid checksum; each is refused,
// logged, and the database is as it was.
TEST_P(Gateway, TheRefusalCorpusChangesNothing) {
  const std::vector<std::string> corpus = refusalCorpus();
  // Without this an unreadable corpus would pass, since zero refusals would equal zero statements.
  ASSERT_GE(corpus.size(), 200u);
  const std::string me = addPlayer("dev-1", "me@x", 3, 50);
  addPlayer("dev-2", "you@x", 4, 60);
  connection().execute("INSERT INTO verse_progress (deviceID, progress) VALUES ('dev-1', '43:3:16')");
  ASSERT_GE(server::refreshRankingOnce(connection()), 0);
  // Fills the live ranking as well, so that a statement emptying or altering it would show in the
  // snapshot.
  connection().execute("INSERT INTO sortedplayers (id, `rank`) SELECT id, `rank` FROM " +
                       tableOn(GetParam(), "sortedplayers_cron"));

  RunningServer server(serverSettings());
  ASSERT_TRUE(server.started()) << server.problem();
  // The server answers the game's own statements (so the refusals below are its judgement).
  for (const std::string& accepted : {std::string("SELECT id, email FROM players WHERE deviceID='dev-1'"),
                                      std::string("SELECT * FROM verse_progress WHERE deviceID='dev-1'"),
                                      "SELECT * FROM players WHERE id='" + me + "'"}) {
    EXPECT_EQ(json::parse(server.send(accepted))["success"], true) << accepted;
  }
  // Taken after the accepted reads and just before the corpus, so a difference can only come from
  // the statements below.
  const DatabaseSnapshot before = snapshot();
  std::size_t refused = 0;
  for (const std::string& statement : corpus) {
    // Parsing without exceptions turns an answer that is not JSON into a discarded value, which
    // fails the comparison and names the statement instead of ending the test. The is_object()
    // check below must come first, as such a value cannot be indexed.
    const json answer = json::parse(server.send(statement), nullptr, false);
    EXPECT_EQ(answer, json::parse(R"({"success":false,"error":"statement refused"})")) << statement;
    refused += answer.is_object() && answer["success"] == false;
  }
  EXPECT_EQ(refused, corpus.size());
  EXPECT_EQ(snapshot(), before);
  const std::string log = server.log();
  std::size_t logged = 0;
  for (auto at = log.find(" refused from "); at != std::string::npos; at = log.find(" refused from ", at + 1)) ++logged;
  EXPECT_EQ(logged, corpus.size());
}

INSTANTIATE_TEST_SUITE_P(Backends, Gateway, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
