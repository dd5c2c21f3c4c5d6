// Moving a game to another device by a transfer code, on both storages, through the statement
// gateway with the server's clock in the test's hand: the whole move, and the codes that must
// not move anything (wrong, expired, used, guessed).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "server/gateway.h"
#include "server/geo_locator.h"
#include "server/transfer_codes.h"
#include "server_on_a_backend.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;
using server::DeviceCredentials;

struct Device {
  std::string deviceId, id, secret;
  DeviceCredentials who() const { return {true, secret}; }
};

// What the player may type for a code, and what is no code at all.
TEST(TransferCodeText, TypedCodesReadAsTheCodeTheyWereShownAs) {
  const struct {
    const char* typed;
    const char* normal;
  } cases[] = {
      {"7QKX-M2D9-RT4B", "7QKXM2D9RT4B"},
      {"7qkx m2d9 rt4b", "7QKXM2D9RT4B"},
      {" 7QKXM2D9RT4B ", "7QKXM2D9RT4B"},
      {"OIL0-0000-0000", "011000000000"},  // O, I and L read as the digits they look like
      {"7QKX-M2D9-RT4", ""},               // too short
      {"7QKX-M2D9-RT4BB", ""},             // too long
      {"7QKX-M2D9-RT4U", ""},              // U is not in the alphabet
      {"7QKX_M2D9_RT4B", ""},
      {"7QKX-M2D9-RT4Ã", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(server::normalTransferCode(c.typed), c.normal) << c.typed;
  std::set<std::string> made;
  for (int i = 0; i < 200; ++i) {
    const std::string code = server::newTransferCode();
    ASSERT_EQ(code.size(), 14u);
    EXPECT_EQ(server::normalTransferCode(code).size(), 12u) << code;
    made.insert(code);
  }
  EXPECT_EQ(made.size(), 200u) << "60 random bits do not repeat in 200 codes";
}

class TransferCode : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    for (const char* table : {"transfer_codes", "transfer_attempts", "moved_secrets"}) {
      connection().execute(std::string("DELETE FROM ") + table);
    }
    server::GatewaySettings settings{7, "whereAmI"};
    settings.transferPepper = std::string(32, 'p');
    settings.clock = [this] { return now_; };
    gateway_ = std::make_unique<server::Gateway>(settings, database(), geo_);
  }

  json send(const std::string& statement, const DeviceCredentials& who, const std::string& caller = "10.0.0.1") {
    const std::string checksum = std::to_string((statement.size() + 2) * 7);
    return json::parse(gateway_->accessDatabase(statement, checksum, caller, who));
  }

  // A device of the protocol with secrets, with its own confirmed row.
  Device newDevice(const std::string& deviceId) {
    Device d{deviceId, "", ""};
    const json created = send(clientStatement("createRecord", {{"G.deviceID", deviceId}}), {true, ""});
    d.secret = created.value(server::kSecretAnswerKey, "");
    const json found = send(clientStatement("getDB_id", {{"G.deviceID", deviceId}}), d.who());
    d.id = found["result"][1][0].get<std::string>();
    return d;
  }

  std::string codeFor(const Device& d) {
    const json answer = send(clientStatement("createTransferCode", {{"G.DB_id", d.id}}), d.who());
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["result"][1][0].get<std::string>();
  }

  json redeem(const Device& d, const std::string& code, const std::string& caller = "10.0.0.2") {
    return send(clientStatement("redeemTransferCode", {{"G.deviceID", d.deviceId}, {"V.transferCode", code}}), d.who(),
                caller);
  }

  json readRow(const Device& reader, const std::string& id) {
    return send(clientStatement("restoreDeviceRecord", {{"G.DB_id", id}}), reader.who());
  }

  std::int64_t now_ = 1'800'000'000;
  server::GeoLocator geo_;
  std::unique_ptr<server::Gateway> gateway_;
};

TEST_P(TransferCode, TheGameMovesWithItsProgressAndTheOldDeviceIsTold) {
  const Device old = newDevice("dev-old"), fresh = newDevice("dev-new");
  connection().execute("UPDATE players SET level = 9 WHERE deviceID = 'dev-old'");
  send(clientStatement("reportProgress", {{"G.deviceID", "dev-old"}, {"progress", "43:3:16"}}), old.who());
  send(clientStatement("reportProgress", {{"G.deviceID", "dev-old"}, {"progress", "1:1:1"}}), old.who());
  send(clientStatement("reportProgress", {{"G.deviceID", "dev-new"}, {"progress", "1:1:1"}}), fresh.who());
  send(clientStatement("reportPurchase", {{"G.deviceID", "dev-old"}, {"G.iOSplayerID", ""}, {"amount", "4.99"}}),
       old.who());

  const std::string code = codeFor(old);
  ASSERT_EQ(code.size(), 14u) << code;  // three groups of four
  EXPECT_EQ(code[4], '-');
  // Typed by hand: small letters, spaces, and an O for the zero or an I for the one.
  std::string typed;
  for (char c : code) typed += c == '-' ? ' ' : c == '0' ? 'o' : c == '1' ? 'i' : static_cast<char>(std::tolower(c));
  const json moved = redeem(fresh, typed);
  ASSERT_EQ(moved["success"], true) << moved.dump();
  EXPECT_EQ(moved["result"], json::parse(R"([["id"],[")" + old.id + R"("]])"));

  // The new device's secret opens the game, under its own device id, with what the old device made.
  const json row = readRow(fresh, old.id);
  ASSERT_EQ(row["success"], true) << row.dump();
  EXPECT_EQ(rows("SELECT deviceID, level FROM players WHERE id = " + old.id),
            (TableRows{{server::Cell("dev-new"), server::Cell("9")}}));
  EXPECT_EQ(rows("SELECT deviceID FROM players WHERE id = " + fresh.id), (TableRows{{server::Cell("")}}));
  EXPECT_EQ(rows("SELECT progress FROM verse_progress WHERE deviceID = 'dev-new' ORDER BY progress"),
            (TableRows{{server::Cell("1:1:1")}, {server::Cell("43:3:16")}}));
  EXPECT_EQ(rows("SELECT deviceID FROM purchases"), (TableRows{{server::Cell("dev-new")}}));
  const json found = send(clientStatement("getDB_id", {{"G.deviceID", "dev-new"}}), fresh.who());
  ASSERT_EQ(found["result"].size(), 2u) << found.dump();
  EXPECT_EQ(found["result"][1][0], old.id);

  // The old device's secret opens it no more, and its next request says why.
  for (const std::string& statement :
       {clientStatement("updateMainGameVariables", {{"G.DB_id", old.id}, {"G.deviceID", "dev-old"}}),
        clientStatement("reportSession", {{"G.deviceID", "dev-old"}})}) {
    const json refused = send(statement, old.who());
    EXPECT_EQ(refused["success"], false);
    EXPECT_EQ(refused["error"], server::kMovedAway) << statement;
  }
  // The code is kept nowhere, as shown or as typed.
  for (const char* table : {"transfer_codes", "transfer_attempts", "moved_secrets", "player_secrets"}) {
    for (const auto& r : rows(std::string("SELECT * FROM ") + table)) {
      for (const auto& cell : r) {
        for (const std::string& written : {code, server::normalTransferCode(code)}) {
          EXPECT_EQ(cell.value_or("").find(written), std::string::npos) << table;
        }
      }
    }
  }
  // The old device starts again as a new one: a row of its own with a new secret.
  const json created = send(clientStatement("createRecord", {{"G.deviceID", "dev-old"}}), old.who());
  EXPECT_EQ(created["success"], true) << created.dump();
  EXPECT_EQ(created.value(server::kSecretAnswerKey, "").size(), 64u);
}

TEST_P(TransferCode, WrongExpiredAndUsedCodesMoveNothing) {
  const Device old = newDevice("dev-old"), fresh = newDevice("dev-new"), third = newDevice("dev-third");
  std::string code = codeFor(old);
  const auto games = [&] {
    DatabaseSnapshot all = snapshot();
    all.erase("transfer_codes");  // where the wrong guesses are counted
    return all;
  };
  const DatabaseSnapshot before = games();
  std::string wrong = code;
  wrong.back() = wrong.back() == 'Z' ? 'Y' : 'Z';
  EXPECT_EQ(redeem(fresh, wrong)["error"], server::kWrongCode);
  EXPECT_EQ(redeem(fresh, "not a code")["error"], server::kWrongCode);
  EXPECT_EQ(games(), before);

  // A day to the second, by the server's clock.
  struct Case {
    std::int64_t age;
    const char* error;
  } cases[] = {{server::kTransferCodeSeconds, server::kExpiredCode}, {server::kTransferCodeSeconds - 1, nullptr}};
  for (const Case& c : cases) {
    const std::int64_t made = now_;
    code = codeFor(old);
    now_ = made + c.age;
    const json answer = redeem(fresh, code);
    if (c.error) {
      EXPECT_EQ(answer["error"], c.error) << c.age;
      EXPECT_EQ(redeem(fresh, code)["error"], server::kWrongCode) << "an expired code is gone";
    } else {
      EXPECT_EQ(answer["success"], true) << answer.dump();
    }
  }
  // Used once: nobody else uses it again; the device it moved the game to, whose answer may
  // have been lost, hears the same answer and nothing moves.
  const DatabaseSnapshot moved = snapshot();
  EXPECT_EQ(redeem(third, code)["error"], server::kWrongCode);
  const json again = redeem(fresh, code);
  EXPECT_EQ(again["success"], true) << again.dump();
  EXPECT_EQ(again["result"][1][0], old.id);
  EXPECT_EQ(redeem({"dev-new", "", third.secret}, code)["success"], false) << "the device's id alone is not enough";
  EXPECT_EQ(snapshot(), moved);
  EXPECT_EQ(rows("SELECT deviceID FROM players WHERE id = " + old.id), (TableRows{{server::Cell("dev-new")}}));
}

TEST_P(TransferCode, OnlyTheRowsOwnDeviceMakesACodeAndOnlyARegisteredDeviceTakesOne) {
  const Device owner = newDevice("dev-owner"), other = newDevice("dev-other");
  ASSERT_EQ(send(clientStatement("createRecord", {{"G.deviceID", "dev-legacy"}}), {})["success"], true);
  const std::string legacy = rows("SELECT id FROM players WHERE deviceID = 'dev-legacy'")[0][0].value();
  for (const auto& [id, who] : {std::pair{owner.id, other.who()}, std::pair{owner.id, DeviceCredentials{true, ""}},
                                std::pair{legacy, DeviceCredentials{}}}) {
    const json answer = send(clientStatement("createTransferCode", {{"G.DB_id", id}}), who);
    EXPECT_EQ(answer["success"], false) << id;
    EXPECT_FALSE(answer.contains("result")) << answer.dump();
  }
  EXPECT_TRUE(rows("SELECT id FROM transfer_codes").empty());
  const std::string code = codeFor(owner);
  // A device without a row of its own, or a caller naming another's device, takes nothing.
  EXPECT_EQ(redeem({"dev-unknown", "", ""}, code)["success"], false);
  EXPECT_EQ(redeem({"dev-owner", "", other.secret}, code)["success"], false);
  EXPECT_EQ(rows("SELECT deviceID FROM players WHERE id = " + owner.id), (TableRows{{server::Cell("dev-owner")}}));
  EXPECT_EQ(redeem(other, code)["success"], true);
}

TEST_P(TransferCode, GuessingIsStoppedPerAddressAndPerCode) {
  const Device old = newDevice("dev-old"), attacker = newDevice("dev-attacker"), fresh = newDevice("dev-new");
  const std::string code = codeFor(old);
  // From one address: after its tries, not even the right code is taken from it.
  int refusedForTries = 0;
  for (int i = 0; i < 40; ++i) {
    const json answer = redeem(attacker, "ZZZZ-ZZZZ-" + std::to_string(1000 + i), "203.0.113.9");
    EXPECT_EQ(answer["success"], false);
    refusedForTries += answer["error"] == server::kTooManyTries;
  }
  EXPECT_EQ(refusedForTries, 40 - server::kAddressFailures);
  EXPECT_EQ(redeem(attacker, code, "203.0.113.9")["error"], server::kTooManyTries);
  EXPECT_EQ(redeem(attacker, "ZZZZ-ZZZZ-0000", "203.0.113.10")["error"], server::kWrongCode);
  now_ += server::kAddressWindowSeconds;  // an hour later the address may try again
  EXPECT_EQ(redeem(attacker, "ZZZZ-ZZZZ-ZZZZ", "203.0.113.9")["error"], server::kWrongCode);
  EXPECT_EQ(rows("SELECT address FROM transfer_attempts"), (TableRows{{server::Cell("203.0.113.9")}}))
      << "the addresses whose hour has run out are forgotten";

  // Guesses at the code itself, from many addresses: a few wrong ones void it.
  for (int i = 0; i < server::kCodeFailures; ++i) {
    std::string guess = code;
    guess.back() = guess.back() == 'Z' ? 'Y' : 'Z';
    guess[10] = "0123456789"[i];
    if (guess == code) guess[11] = 'X';
    EXPECT_EQ(redeem(attacker, guess, "198.51.100." + std::to_string(i))["error"], server::kWrongCode);
  }
  EXPECT_EQ(redeem(fresh, code, "192.0.2.1")["error"], server::kWrongCode);
  EXPECT_EQ(rows("SELECT deviceID FROM players WHERE id = " + old.id), (TableRows{{server::Cell("dev-old")}}));
  // The owner makes a new one.
  EXPECT_EQ(redeem(fresh, codeFor(old), "192.0.2.1")["success"], true);
}

// A Game Center id leads to a row's id only for a caller that may open the row; another device
// learns only that the player has a game elsewhere (a row without an id).
TEST_P(TransferCode, AGameCenterIdFindsOnlyRowsTheCallerOpens) {
  const Device owner = newDevice("dev-owner"), other = newDevice("dev-other");
  connection().execute("UPDATE players SET iOSplayerID = 'G:7' WHERE deviceID = 'dev-owner'");
  const std::string lookup = clientStatement("findIDfromIOSplayerID", {{"G.iOSplayerID", "G:7"}});
  EXPECT_EQ(send(lookup, other.who())["result"], json::parse(R"([["id","email"],[null,null]])"));
  EXPECT_EQ(send(lookup, {})["result"], json::parse(R"([["id","email"],[null,null]])"));
  EXPECT_EQ(send(lookup, owner.who())["result"][1][0], owner.id);
}

INSTANTIATE_TEST_SUITE_P(Backends, TransferCode, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
