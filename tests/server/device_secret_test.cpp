// The device secret against a real tessaly-server on both storages: a caller without a row's
// secret can neither read nor change it, by id or by device id; rows from before the secrets
// are claimed by their device; values that name nobody find nothing.
#include "server/device_secret.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "server/ranking_refresher.h"
#include "server_on_a_backend.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;
using Headers = std::vector<std::pair<std::string, std::string>>;

// The tests send the client's own statements to a running server and check both its answers and
// the tables behind it, read over a separate connection. The headers decide who is calling: none
// means the old protocol, the protocol header alone a device without a secret, and both a device
// that presents one, which is why an empty secret adds no header here. newDevice has to run first
// wherever a test needs a secret, because the server gives it out only in an answer. Each test
// runs on both storages.
Headers newProtocol(const std::string& secret = "") {
  Headers h{{server::kProtocolHeader, server::kProtocolWithSecrets}};
  if (!secret.empty()) h.emplace_back(server::kSecretHeader, secret);
  return h;
}

class DeviceSecret : public ServerOnABackend {
 protected:
  // A reply that is not JSON becomes a discarded value instead of an exception from the parser.
  json send(const std::string& text, const Headers& headers = {}) {
    return json::parse(server_->send(text, headers), nullptr, false);
  }
  // A new device's row through the new protocol: its id and secret.
  std::pair<std::string, std::string> newDevice(const std::string& device) {
    const json created = send(clientStatement("createRecord", {{"G.deviceID", device}}), newProtocol());
    EXPECT_EQ(created["success"], true) << created.dump();
    // A missing key gives an empty text, which then fails the length check below.
    const std::string secret = created.value(server::kSecretAnswerKey, "");
    EXPECT_EQ(secret.size(), 64u) << created.dump();
    const json found = send(clientStatement("getDB_id", {{"G.deviceID", device}}), newProtocol(secret));
    EXPECT_EQ(found.value(server::kSecretAnswerKey, ""), "") << "a secret is issued once";
    // Row 0 of a result holds the column names, so the first record's id is at [1][0].
    return {found["result"][1][0].get<std::string>(), secret};
  }
};

TEST_P(DeviceSecret, WithoutTheRowsSecretNothingOfTheRowIsReadOrChanged) {
  ASSERT_EQ(send(clientStatement("createRecord", {{"G.deviceID", "dev-legacy"}}))["success"], true);  // old protocol
  const auto [mine, mySecret] = newDevice("dev-mine");
  const auto [theirs, theirSecret] = newDevice("dev-theirs");
  connection().execute("INSERT INTO verse_progress (deviceID, progress) VALUES ('dev-theirs', '43:3:16')");
  connection().execute("UPDATE players SET email = 'them@x' WHERE deviceID = 'dev-theirs'");

  const std::map<std::string, std::string> them{{"G.DB_id", theirs}, {"G.deviceID", "dev-theirs"}};
  const std::map<std::string, std::string> meWritingTheirDevice{{"G.DB_id", mine}, {"G.deviceID", "dev-theirs"}};
  const std::vector<std::string> attacks = {
      clientStatement("getDB_id", them),
      clientStatement("restoreDeviceRecord", them),
      clientStatement("getBestFinishedAccuracy", them),
      clientStatement("restoreProgress", them),
      clientStatement("sumTotalPurchase", them, {"byDevice"}),
      clientStatement("updateMainGameVariables", them),
      clientStatement("sendRegistrationInfo", {{"G.DB_id", theirs}, {"G.email", "evil@x"}}),
      clientStatement("createFirstFields", them),
      clientStatement("sendLocation", them),
      clientStatement("setBestFinishedAccuracy", them),
      clientStatement("reportPage", them),
      clientStatement("reportProgress", {{"G.deviceID", "dev-theirs"}, {"progress", "1:1:1"}}),
      clientStatement("reportSession", them),
      clientStatement("reportPurchase", them),
      clientStatement("createRecord", them),
      clientStatement("updateMainGameVariables", meWritingTheirDevice),  // taking over their device id
      clientStatement("updateMainGameVariables", {{"G.DB_id", mine}, {"G.deviceID", "dev-legacy"}}),  // or an older one
  };
  const DatabaseSnapshot before = snapshot();
  const Headers callers[] = {{}, newProtocol(), newProtocol(mySecret), newProtocol(std::string(64, 'a'))};
  for (const Headers& caller : callers) {
    for (const std::string& attack : attacks) {
      const json answer = send(attack, caller);
      EXPECT_EQ(answer["success"], false) << attack << " with " << caller.size() << " headers";
      EXPECT_FALSE(answer.contains(server::kSecretAnswerKey)) << attack;
    }
  }
  EXPECT_EQ(snapshot(), before);

  // Their own secret opens all of it.
  for (std::size_t k = 0; k + 2 < attacks.size(); ++k) {  // the last two write into my row
    EXPECT_EQ(send(attacks[k], newProtocol(theirSecret))["success"], true) << attacks[k];
  }
  EXPECT_EQ(send(clientStatement("restoreDeviceRecord", {{"G.DB_id", mine}}), newProtocol(mySecret))["success"], true);
  // A second row of the same device takes the device's secret rather than a new one.
  const json again = send(clientStatement("createRecord", {{"G.deviceID", "dev-mine"}}), newProtocol(mySecret));
  EXPECT_EQ(again["success"], true);
  EXPECT_FALSE(again.contains(server::kSecretAnswerKey));
  EXPECT_EQ(send(clientStatement("getDB_id", {{"G.deviceID", "dev-mine"}}), newProtocol(mySecret))["result"].size(),
            3u);
}

TEST_P(DeviceSecret, AnOlderRowIsOpenUntilItsDeviceClaimsItAndAPendingClaimCanBeRepeated) {
  const json created = send(clientStatement("createRecord", {{"G.deviceID", "dev-old"}}));  // the old protocol
  ASSERT_EQ(created["success"], true);
  EXPECT_FALSE(created.contains(server::kSecretAnswerKey));
  // The only player so far, so the first cell of the first row is its id.
  const std::string id = rows("SELECT id FROM players")[0][0].value();
  const std::string restore = clientStatement("restoreDeviceRecord", {{"G.DB_id", id}});
  EXPECT_EQ(send(restore)["success"], true);

  const std::string lookup = clientStatement("getDB_id", {{"G.deviceID", "dev-old"}});
  // Looking up its own device id without a secret is how a device claims an older row: the answer
  // brings the secret along with the id.
  const json claimed = send(lookup, newProtocol());
  ASSERT_EQ(claimed["success"], true);
  EXPECT_EQ(claimed["result"][1][0], id);
  const std::string lost = claimed.value(server::kSecretAnswerKey, "");
  ASSERT_EQ(lost.size(), 64u);
  EXPECT_EQ(send(restore)["success"], false) << "a claimed row is closed to the old protocol";

  // The first answer went astray: the device asks again and gets another; the first is void.
  const std::string secret = send(lookup, newProtocol()).value(server::kSecretAnswerKey, "");
  ASSERT_EQ(secret.size(), 64u);
  EXPECT_NE(secret, lost);
  // The void secret is tried before the valid one, so it is refused while the claim is still
  // pending, and trying it must not settle or spoil the claim.
  EXPECT_EQ(send(restore, newProtocol(lost))["success"], false);
  EXPECT_EQ(send(restore, newProtocol(secret))["success"], true);
  // Presented once, the claim holds: nobody claims it again.
  const json late = send(lookup, newProtocol());
  // The very lookup that worked twice is now refused, because the valid secret was presented in
  // between.
  EXPECT_EQ(late["success"], false);
  EXPECT_FALSE(late.contains(server::kSecretAnswerKey));
  // The database keeps only the hash.
  EXPECT_EQ(rows("SELECT secretHash, confirmed FROM player_secrets"), (TableRows{{server::secretHash(secret), "1"}}));
}

TEST_P(DeviceSecret, ValuesThatNameNobodyFindNobody) {
  for (int k = 0; k < 3; ++k) {
    send(clientStatement("createRecord", {{"G.deviceID", "d" + std::to_string(k)}}));
  }
  connection().execute("UPDATE players SET iOSplayerID = '', email = 'someone@x'");
  // Now d0 really holds 'none' as its player id, so a plain comparison with "none" would find it.
  // The server has to turn such values away although rows contain them.
  connection().execute("UPDATE players SET iOSplayerID = 'none', deviceID = '' WHERE deviceID = 'd0'");
  const DatabaseSnapshot before = snapshot();
  for (const char* nobody : {"", "none", "0"}) {
    const std::map<std::string, std::string> v{{"G.iOSplayerID", nobody}, {"G.deviceID", nobody}, {"G.page", "9"}};
    // Only the column names come back: the request succeeds but finds no record.
    EXPECT_EQ(send(clientStatement("findIDfromIOSplayerID", v))["result"], json::parse(R"([["id","email"]])"))
        << nobody;
    EXPECT_EQ(send(clientStatement("getDB_id", v))["result"], json::parse(R"([["id","email"]])")) << nobody;
    // A sum over no rows is null, so the one result row is there but holds no number.
    EXPECT_EQ(send(clientStatement("sumTotalPurchase", v, {"byPlayer"}))["result"][1], json::parse("[null]"));
    // The answer to a write is the number of rows changed, here none, even though G.page offers a
    // new value.
    EXPECT_EQ(send(clientStatement("reportPage", v))["result"], json({0})) << nobody;
  }
  EXPECT_EQ(snapshot(), before);
  // A Game Center id that names a player gives its record id, not its e-mail.
  connection().execute("UPDATE players SET iOSplayerID = 'G:42' WHERE deviceID = 'd1'");
  const json found = send(clientStatement("findIDfromIOSplayerID", {{"G.iOSplayerID", "G:42"}}));
  ASSERT_EQ(found["result"].size(), 2u);
  // The row does have an e-mail, set above for all players, so null means that it was withheld.
  EXPECT_TRUE(found["result"][1][1].is_null());
}

// A Game Center id is not proven by the caller: by it nobody reads another player's purchases
// or adds to them, whatever protocol it speaks and whatever id its own row carries.
TEST_P(DeviceSecret, PurchasesByGameCenterIdAreOnlyTheCallersOwn) {
  const auto [victim, victimSecret] = newDevice("dev-victim");
  const auto [attacker, attackerSecret] = newDevice("dev-attacker");
  const auto player = [](const std::string& id, const std::string& device, const std::string& gameCenter) {
    return std::map<std::string, std::string>{{"G.DB_id", id}, {"G.deviceID", device}, {"G.iOSplayerID", gameCenter}};
  };
  const auto purchase = [](const std::string& device, const std::string& gameCenter, const std::string& amount) {
    return clientStatement("reportPurchase",
                           {{"G.deviceID", device}, {"G.iOSplayerID", gameCenter}, {"amount", amount}});
  };
  const auto total = [&](const std::string& gameCenter, const Headers& caller) {
    return send(clientStatement("sumTotalPurchase", {{"G.iOSplayerID", gameCenter}}, {"byPlayer"}), caller);
  };
  const auto amountOf = [](const json& answer) {
    const json& sum = answer["result"][1][0];
    return sum.is_string() ? std::stod(sum.get<std::string>()) : -1;
  };
  const std::string victimRow = clientStatement("updateMainGameVariables", player(victim, "dev-victim", "G:victim"));
  ASSERT_EQ(send(victimRow, newProtocol(victimSecret))["success"], true);
  ASSERT_EQ(send(purchase("dev-victim", "G:victim", "4.99"), newProtocol(victimSecret))["success"], true);
  ASSERT_EQ(amountOf(total("G:victim", newProtocol(victimSecret))), 4.99);

  for (const Headers& caller : {Headers{}, newProtocol(), newProtocol(attackerSecret)}) {
    const json read = total("G:victim", caller);
    EXPECT_EQ(read["success"], false) << read.dump();
    EXPECT_EQ(send(purchase("dev-attacker", "G:victim", "1000"), caller)["success"], false);
  }
  // With the victim's id written into its own row the attacker's purchases go under it, but they
  // count for the attacker alone.
  const std::string attackerRow =
      clientStatement("updateMainGameVariables", player(attacker, "dev-attacker", "G:victim"));
  ASSERT_EQ(send(attackerRow, newProtocol(attackerSecret))["success"], true);
  ASSERT_EQ(send(purchase("dev-attacker", "G:victim", "1000"), newProtocol(attackerSecret))["success"], true);
  EXPECT_EQ(amountOf(total("G:victim", newProtocol(attackerSecret))), 1000);
  EXPECT_EQ(amountOf(total("G:victim", newProtocol(victimSecret))), 4.99);
  EXPECT_EQ(send(purchase("dev-victim", "G:victim", "1"), newProtocol(attackerSecret))["success"], false);

  // An older device, on a row without a secret, still keeps and sums its own purchases.
  ASSERT_EQ(send(clientStatement("createRecord", {{"G.deviceID", "dev-old"}}))["success"], true);
  const std::string old = rows("SELECT id FROM players WHERE deviceID = 'dev-old'")[0][0].value();
  ASSERT_EQ(send(clientStatement("updateMainGameVariables", player(old, "dev-old", "G:old")))["success"], true);
  ASSERT_EQ(send(purchase("dev-old", "G:old", "2.5"))["success"], true);
  const json oldTotal = total("G:old", {});
  EXPECT_EQ(oldTotal["success"], true) << oldTotal.dump();
  EXPECT_EQ(amountOf(oldTotal), 2.5);
}

// A device id that has no row yet is nobody's until its device registers: no claimed row moves
// onto it, and nothing is left there for the device to inherit.
TEST_P(DeviceSecret, ADeviceIdWithoutARowIsTakenByNobodyButItsOwnDevice) {
  const auto [mine, mySecret] = newDevice("dev-mine");
  const std::map<std::string, std::string> newcomer{{"G.DB_id", mine}, {"G.deviceID", "dev-new"}};
  std::vector<std::string> plants;
  for (const char* command :
       {"reportProgress", "reportSession", "reportPurchase", "reportGoldForLivesTrade", "reportInternalAdClick"}) {
    plants.push_back(clientStatement(command, newcomer));
  }
  RunningServer closed([&] {
    std::vector<std::string> settings = serverSettings();
    settings.insert(settings.end(), {"rankingRefreshSeconds=0", "unclaimedRowsOpen=false"});
    return settings;
  }());
  ASSERT_TRUE(closed.started()) << closed.problem();
  const DatabaseSnapshot before = snapshot();
  EXPECT_EQ(send(clientStatement("updateMainGameVariables", newcomer), newProtocol(mySecret))["success"], false);
  for (const Headers& caller : {Headers{}, newProtocol(), newProtocol(mySecret)}) {
    for (const std::string& plant : plants) {
      EXPECT_EQ(send(plant, caller)["success"], false) << plant << " with " << caller.size() << " headers";
      EXPECT_EQ(json::parse(closed.send(plant, caller))["success"], false) << plant;
    }
  }
  // With the migration closed, an older client's row is no longer made either: nobody could use it.
  EXPECT_EQ(json::parse(closed.send(clientStatement("createRecord", newcomer)))["success"], false);
  EXPECT_EQ(snapshot(), before);

  // The device itself registers, finds nothing it did not make, and keeps its progress.
  const auto [newId, newSecret] = newDevice("dev-new");
  EXPECT_EQ(send(clientStatement("restoreProgress", newcomer), newProtocol(newSecret))["result"].size(), 1u);
  EXPECT_EQ(send(plants[0], newProtocol(newSecret))["success"], true);
  EXPECT_EQ(send(clientStatement("updateMainGameVariables", {{"G.DB_id", newId}, {"G.deviceID", "dev-new"}}),
                 newProtocol(newSecret))["success"],
            true);

  // An older row still follows the device that restores it, as older clients do.
  ASSERT_EQ(send(clientStatement("createRecord", {{"G.deviceID", "dev-old"}}))["success"], true);
  const std::string old = rows("SELECT id FROM players WHERE deviceID = 'dev-old'")[0][0].value();
  EXPECT_EQ(
      send(clientStatement("updateMainGameVariables", {{"G.DB_id", old}, {"G.deviceID", "dev-old-2"}}))["success"],
      true);
  EXPECT_EQ(rows("SELECT deviceID FROM players WHERE id = " + old)[0][0], "dev-old-2");
}

TEST_P(DeviceSecret, RankingReadsArePublicAndShowADeviceIdOnlyToItsOwner) {
  const auto [id, secret] = newDevice("dev-ranked");
  connection().execute("UPDATE players SET email = 'r@x', nickName = 'Ranked', level = 3, accuracy = 50");
  // The ranking is rebuilt here by hand, so the reads below need not wait for a refresh by the
  // server.
  ASSERT_GE(server::refreshRankingOnce(connection()), 0);
  const std::string top = clientStatement("getTopPlayerFromCronRank", {{"G.deviceID", "dev-ranked"}});
  const json stranger = send(top);
  ASSERT_EQ(stranger["success"], true);
  EXPECT_EQ(stranger["result"][1][3], "Ranked");
  // The statement names the right device id, yet the column stays empty: knowing the id does not
  // make the caller its owner, and only the secret sent next does.
  EXPECT_EQ(stranger["result"][1][7], "");
  EXPECT_EQ(send(top, newProtocol(secret))["result"][1][7], "dev-ranked");
  const json range = send(clientStatement("rankPlayersAndGetRange", {{"G.DB_id", id}, {"G.deviceID", "x"}}));
  // The column names and the one ranked player, although the device id "x" belongs to nobody here.
  EXPECT_EQ(range["result"].size(), 2u);
}

// backendName turns each value into the ending of the test's name, Sqlite or MariaDb, so a failure
// shows which storage it was on.
INSTANTIATE_TEST_SUITE_P(Backends, DeviceSecret, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
