// What a running server tells its operators: refusals with every value masked, an access log
// without anything that names a player, and its metrics in the Prometheus text format.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/running_server.h"
#include "server/server_log.h"
#include "server_on_a_backend.h"

namespace tessaly::testing {
namespace {

// Starts a server, sends it requests it takes and requests it refuses, and searches its log and
// its /metrics text for what must and must not appear. Two further tests call the masking
// functions directly on pairs of input and expected text, without a server. The last one goes the
// whole way on MariaDB: a statement passes the server's own checks, the database refuses its
// value, and the log line is searched for that value.
TEST(Observability, TheLogsNameNoPlayerAndTheMetricsCountWhatHappened) {
  RunningServer server({"rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  server.send("SELECT id, email FROM players WHERE deviceID='device-of-someone'");
  // The added OR makes this no statement of the game. Its mail address and the device id both
  // contain \"someone\", so one search of the log covers the two.
  server.send("SELECT id, email FROM players WHERE deviceID='device-of-someone' OR 'someone@mail.example'='x'");
  // A right checksum is a multiple of 7 on this server, so 1 is refused whatever the text.
  server.get("/accessTessaly/accessDatabase.php?q=1&checksum=1");
  const std::string log = server.log();
  EXPECT_NE(log.find("refused from 127.0.0.1: no statement of the game"), std::string::npos) << log;
  EXPECT_NE(log.find("deviceID='?' OR '?'='?'"), std::string::npos) << log;
  EXPECT_NE(log.find("access GET database 200"), std::string::npos) << log;
  EXPECT_EQ(log.find("someone"), std::string::npos) << log;

  httplib::Client client("127.0.0.1", server.port());
  const auto metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  // A refusal is answered with status 200 too, so all three requests count under it. The first
  // alone reached the database, which gives one statement and one refusal for each of the two
  // reasons.
  for (const char* line :
       {"tessaly_requests_total{endpoint=\"database\",status=\"200\"} 3",
        "tessaly_refusals_total{reason=\"statement\"} 1", "tessaly_refusals_total{reason=\"checksum\"} 1",
        "tessaly_statements_total 1", "tessaly_database_errors_total 0", "tessaly_request_duration_seconds_count 3",
        "# TYPE tessaly_request_duration_seconds histogram"}) {
    EXPECT_NE(metrics->body.find(line), std::string::npos) << line << "\n" << metrics->body;
  }
}

TEST(Observability, TheAccessLogNamesTheMethodThatCame) {
  RunningServer server({"rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  httplib::Client client("127.0.0.1", server.port());
  client.Get("/healthz");
  client.Head("/healthz");
  client.Put("/healthz", "", "text/plain");
  client.Delete("/healthz");
  client.Options("/healthz");
  client.Post("/accessTessaly/accessDatabase.php", "", "text/plain");
  const std::string log = server.log();
  // Requests turned away for their method or content type must still leave a line, with the method
  // as it came and the status it got.
  for (const char* line : {"access GET healthz 200", "access HEAD healthz 405", "access PUT healthz 405",
                           "access DELETE healthz 405", "access OPTIONS healthz 405", "access POST database 415"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

TEST(Observability, AMaskedStatementKeepsItsShapeAndLosesItsValues) {
  // Numbers stay and quoted text goes. An escaped quote does not end a value, but after an escaped
  // backslash the quote does, so OR 1 stays visible in the fourth case. A value with no closing
  // quote is masked to the end, and a newline is written as \\x0A so that it cannot begin a log
  // line of its own.
  const std::pair<const char*, const char*> cases[] = {
      {"WHERE a='x' AND b='y\\'z'", "WHERE a='?' AND b='?'"},
      {"LIMIT 41", "LIMIT 41"},
      {"a='unclosed", "a='?'"},
      {"a='\\\\' OR 1", "a='?' OR 1"},
      {"new\nline='v'", "new\\x0Aline='?'"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(server::maskedStatement(text), shown) << text;
}

TEST(Observability, ADatabaseErrorLosesTheValuesItQuotes) {
  // Two of these values hold a quote themselves, and the one in Jo' Smith is followed by a space,
  // just as a closing quote would be.
  const std::vector<std::string> sent{"victim-dev-9", "O'Brien", "Jo' Smith", "x"};
  // Names in backticks are kept, while a key or column name in single quotes is masked like a
  // value.
  const std::pair<const char*, const char*> cases[] = {
      {"Incorrect integer value: 'victim-dev-9' for column `tessaly`.`purchases`.`level` at row 1",
       "Incorrect integer value: '?' for column `tessaly`.`purchases`.`level` at row 1"},
      // Not among the values sent (cut short by the database, say): the quotes still mask it.
      {"Duplicate entry 'O'Neill@mail.example' for key 'email'", "Duplicate entry '?' for key '?'"},
      {"Incorrect integer value: 'O'Brien' for column `level`", "Incorrect integer value: '?' for column `level`"},
      {"Data too long for column 'nickName' at row 1: 'Jo' Smith'", "Data too long for column '?' at row 1: '?'"},
      {"Lost connection to server during query", "Lost connection to server during query"},
      {"Incorrect value: 'x' at row 1\n", "Incorrect value: '?' at row 1\\x0A"},
  };
  for (const auto& [error, shown] : cases) EXPECT_EQ(server::maskedDatabaseError(error, sent), shown) << error;
}

class DatabaseErrorLog : public ServerOnABackend {};

TEST_P(DatabaseErrorLog, AStatementTheDatabaseRefusesIsLoggedWithoutItsValues) {
  // Writes are taken only for a device that has a row.
  const auto created =
      nlohmann::json::parse(server_->send(clientStatement("createRecord", {{"G.deviceID", "victim-dev-9"}})));
  ASSERT_EQ(created["success"], true) << created.dump();
  // The level is given as text. The statement still has the game's shape, so the server passes it
  // on and the refusal comes from the database.
  const std::string statement = clientStatement(
      "reportPurchase", {{"G.deviceID", "victim-dev-9"}, {"G.level", "victim-dev-9"}, {"G.iOSplayerID", "none"}});
  const auto answer = nlohmann::json::parse(server_->send(statement), nullptr, false);
  // The default is true, so an answer without a success field fails the test as well.
  EXPECT_EQ(answer.value("success", true), false) << answer.dump();
  const std::string log = server_->log();
  EXPECT_NE(log.find("statement reportPurchase from 127.0.0.1 did not run: "), std::string::npos) << log;
  EXPECT_EQ(log.find("victim"), std::string::npos) << log;
}

// SQLite, outside its STRICT tables, stores text in an integer column instead of refusing it, so
// the error this test needs comes from MariaDB.
INSTANTIATE_TEST_SUITE_P(Backends, DatabaseErrorLog, ::testing::Values(Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
