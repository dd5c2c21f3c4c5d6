// The device secret over the scripted transport: which answers hand it out, where it is kept,
// which requests carry it; and long statements sent as a form.
#include "online/device_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "online/access_db.h"
#include "online/db_request.h"
#include "online/online_state.h"
#include "online/server_origin.h"
#include "online/url_encode.h"
#include "online_fixture.h"
#include "runtime/core/files.h"
#include "runtime/core/off_loop.h"
#include "runtime/services/secret_store.h"

namespace tessaly::testing {
namespace {

// The parentheses matter: braces would build a two-character string from the codes 64 and 'a'.
// Both secrets are 64 characters of lowercase hex, the form the game accepts; the second mixes
// digits and a letter so that the two cannot be confused.
const std::string kSecret(64, 'a');
const std::string kOtherSecret = std::string(63, '0') + "f";

// Fixture for secrets kept in files. Its helpers work on the last request the transport recorded,
// so a test calls exchange() first and reads lastHeader() before anything else is sent.
class AccountsDeviceSecret : public OnlineTest {
 protected:
  // Sends `command` and answers it with `body`, up to its handling.
  void exchange(const std::string& command, const std::string& body) {
    accessDB(dbParams(command));
    ASSERT_GT(sent(), 0u);
    // The answer goes to the newest request, so accessDB must have sent its own by now. A request
    // still held back, as behind a slow secret store, would leave an earlier one to be answered
    // here instead.
    http().answer(sent() - 1, body);
    advance(16);
    advance(300);  // past the repeat guard
  }
  std::optional<std::string> lastHeader(std::string_view name) { return http().requests().back().header(name); }
  // The file of the secret of the server the tests use.
  std::filesystem::path secretFile() const { return configFolder() / "device-secret-https-www.tessaly.example-443"; }
  // The one file older versions kept for every server.
  std::filesystem::path singleSecretFile() const { return configFolder() / "device-secret"; }
  void useServer(const std::string& prefix, const std::string& domain) {
    settings().set("serverPrefix", prefix);
    settings().set("serverDomain", domain);
  }
};

TEST_F(AccountsDeviceSecret, ASecretHandedOutIsKeptPrivateAndSentWithEveryLaterRequest) {
  G.deviceID = "dev-1";
  exchange("getDB_id", R"({"success":true,"result":[]})");
  EXPECT_EQ(lastHeader("X-Tessaly-Protocol"), "2");
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), std::nullopt);

  exchange("createRecord", R"({"success":true,"result":[1],"deviceSecret":")" + kSecret + R"("})");
  // dbWebListenerString is game state that outlasts the exchange, so the secret must not linger in
  // it.
  EXPECT_EQ(onlineState.dbWebListenerString.find(kSecret), std::string::npos) << "the secret is kept out of sight";
  struct stat info {};
  ASSERT_EQ(::stat(secretFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(configFolder().c_str(), &info), 0);
  EXPECT_FALSE(std::filesystem::exists(documents() / "device-secret"));
  // The file ends in a newline that is not part of the secret: the header checked below carries
  // the 64 characters alone.
  EXPECT_EQ(rt::readWholeFile(secretFile()), kSecret + "\n");

  G.DB_id = "12";
  exchange("reportSession", R"({"success":true,"result":[1]})");
  EXPECT_EQ(lastHeader("X-Tessaly-Protocol"), "2");
  // The lowercase name checks that the header is found whatever its case, as HTTP header names are
  // compared.
  EXPECT_EQ(lastHeader("x-tessaly-device-secret"), kSecret);

  // The location script is not the database's: it hears no secret.
  accessDB(dbParams("getLocation"));
  // Read without answering the request: the headers are fixed once it is sent. The protocol header
  // is absent too, so the whole database handshake stays away from this script.
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), std::nullopt);
  EXPECT_EQ(lastHeader("X-Tessaly-Protocol"), std::nullopt);
}

TEST_F(AccountsDeviceSecret, OnlyAWellFormedSecretInTheRightAnswerReplacesTheKeptOne) {
  G.deviceID = "dev-1";
  G.DB_id = "12";
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kSecret + R"("})");
  ASSERT_EQ(heldDeviceSecret(), kSecret);
  // Each row must leave kSecret in place. In order: no secret, uppercase letters, 63 characters,
  // 65 characters (kSecret and a "0"), a number instead of a string, a path, and lastly a
  // well-formed secret in the answer to a command that does not hand one out.
  const struct {
    const char* command;
    std::string body;
  } leaveIt[] = {
      {"getDB_id", R"({"success":true,"result":[]})"},  // an answer without it
      {"getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + std::string(64, 'A') + R"("})"},
      {"getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + std::string(63, 'a') + R"("})"},
      {"getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kSecret + R"(0"})"},
      {"getDB_id", R"({"success":true,"result":[],"deviceSecret":12})"},
      {"getDB_id", R"({"success":true,"result":[],"deviceSecret":"../../x"})"},
      {"reportSession", R"({"success":true,"result":[1],"deviceSecret":")" + kOtherSecret + R"("})"},
  };
  for (const auto& c : leaveIt) {
    exchange(c.command, c.body);
    EXPECT_EQ(heldDeviceSecret(), kSecret) << c.command << " " << c.body;
  }
  // The counterpart to the table: the same command with a well-formed secret does replace the held
  // one, so the rows above were refused for their content and not because a secret was already
  // held.
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kOtherSecret + R"("})");
  EXPECT_EQ(heldDeviceSecret(), kOtherSecret);
  EXPECT_EQ(rt::readWholeFile(secretFile()), kOtherSecret + "\n");
}

TEST_F(AccountsDeviceSecret, AStaleTemporaryFileDoesNotStopTheSecretBeingKept) {
  std::filesystem::create_directories(configFolder());
  // The leftover sits at the secret's own path plus ".tmp" and is open to everyone. A rename keeps
  // a file's mode, so writing into this file as it stands and renaming it would leave the secret
  // readable by all; hence the check for 0600 below.
  const std::filesystem::path temporary = secretFile().string() + ".tmp";
  ASSERT_EQ(rt::writeWholeFileAtomic(temporary, "left by a crash"), "");
  std::filesystem::permissions(temporary, std::filesystem::perms::all);
  ASSERT_TRUE(keepDeviceSecret(serverAddress(), kSecret));
  struct stat info {};
  ASSERT_EQ(::stat(secretFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(heldDeviceSecret(), kSecret);
}

TEST_F(AccountsDeviceSecret, AMissingConfigFolderIsMadeForTheOwnerOnly) {
  const auto nested = configFolder() / "deeper" / "tessaly";
  // Two levels of the path are missing, so the write has to create the folders itself.
  ASSERT_EQ(rt::writePrivateFileAtomic(nested / "device-secret", kSecret), "");
  struct stat info {};
  ASSERT_EQ(::stat(nested.c_str(), &info), 0);
  // The mask drops the file type bits that stat returns along with the permissions. A folder needs
  // the execute bit to be entered, hence 0700 where the file has 0600.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(AccountsDeviceSecret, EachServerHearsOnlyItsOwnSecret) {
  G.deviceID = "dev-1";
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kSecret + R"("})");
  useServer("http://", "127.0.0.1:8421");  // a server on this machine, as scripts/play sets it
  exchange("reportSession", R"({"success":true,"result":[1]})");
  // rfind with position 0 can match at the very start alone, so a result of 0 means the URL begins
  // with this address.
  EXPECT_EQ(url(sent() - 1).rfind("http://127.0.0.1:8421/", 0), 0u);
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), std::nullopt) << "the other server's secret stays home";
  exchange("createRecord", R"({"success":true,"result":[1],"deviceSecret":")" + kOtherSecret + R"("})");

  const struct {
    const char* prefix;
    const char* domain;
    const std::string& secret;
  } servers[] = {
      {"https://www.", "tessaly.example", kSecret},      {"http://", "127.0.0.1:8421", kOtherSecret},
      {"HTTPS://WWW.", "Tessaly.Example:443/", kSecret},  // the same server written otherwise
      {"http://", "127.0.0.1:8421/", kOtherSecret},      {"https://www.", "tessaly.example", kSecret},
  };
  // Goes back and forth between the two servers, so a secret held in memory for one must not be
  // sent to the next. The third row differs from the first in case, the default port 443 and a
  // trailing slash, and must still find the same secret.
  for (const auto& server : servers) {
    useServer(server.prefix, server.domain);
    exchange("reportSession", R"({"success":true,"result":[1]})");
    EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), server.secret) << server.prefix << server.domain;
  }
  for (const char* other : {"127.0.0.1:8422", "tessaly.example:8443", "tessaly.example.evil"}) {
    useServer("https://", other);
    exchange("reportSession", R"({"success":true,"result":[1]})");
    EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), std::nullopt) << other;
  }
  EXPECT_EQ(rt::readWholeFile(secretFile()), kSecret + "\n");
  // Talking to the unknown servers has changed neither file.
  EXPECT_EQ(rt::readWholeFile(configFolder() / "device-secret-http-127.0.0.1-8421"), kOtherSecret + "\n");
  EXPECT_FALSE(std::filesystem::exists(singleSecretFile()));
}

TEST_F(AccountsDeviceSecret, TheSingleFileOfAnOlderVersionBelongsToTheServerOfTheFirstStart) {
  G.deviceID = "dev-1";
  ASSERT_EQ(rt::writePrivateFileAtomic(singleSecretFile(), kSecret + "\n"), "");
  useServer("http://", "127.0.0.1:8421");
  exchange("reportSession", R"({"success":true,"result":[1]})");
  // The single file names no server, so the first one contacted claims it, here the local one. The
  // secret moves to that server's own file and the single file goes, which keeps a second server
  // from claiming it too.
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), kSecret);
  EXPECT_FALSE(std::filesystem::exists(singleSecretFile()));
  EXPECT_EQ(rt::readWholeFile(configFolder() / "device-secret-http-127.0.0.1-8421"), kSecret + "\n");

  useServer("https://www.", "tessaly.example");
  exchange("reportSession", R"({"success":true,"result":[1]})");
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), std::nullopt) << "it was not this server's";

  // A server with a secret of its own keeps it.
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kOtherSecret + R"("})");
  // The single file is back, but this server now holds kOtherSecret, and that one wins over the
  // file.
  ASSERT_EQ(rt::writePrivateFileAtomic(singleSecretFile(), kSecret + "\n"), "");
  exchange("reportSession", R"({"success":true,"result":[1]})");
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), kOtherSecret);
}

TEST(ServerOrigins, OneServerIsOneSchemeHostAndPort) {
  const struct {
    const char* address;
    std::optional<std::string> key;
    const char* file;
  } cases[] = {
      {"https://www.tessaly.example", "https://www.tessaly.example", "device-secret-https-www.tessaly.example-443"},
      {"HTTPS://WWW.Tessaly.example:443/path?q#f", "https://www.tessaly.example",
       "device-secret-https-www.tessaly.example-443"},
      {"http://127.0.0.1:8421", "http://127.0.0.1:8421", "device-secret-http-127.0.0.1-8421"},
      {"http://127.0.0.1", "http://127.0.0.1", "device-secret-http-127.0.0.1-80"},
      {"http://user@127.0.0.1:80/", "http://127.0.0.1", "device-secret-http-127.0.0.1-80"},
      {"https://tessaly.example:80", "https://tessaly.example:80", "device-secret-https-tessaly.example-80"},
      {"http://[::1]:8421", "http://[::1]:8421", "device-secret-http-%5B%3A%3A1%5D-8421"},
      {"ftp://tessaly.example", std::nullopt, ""},
      {"tessaly.example", std::nullopt, ""},
      {"https://", std::nullopt, ""},
      {"https://tessaly.example:", "https://tessaly.example", "device-secret-https-tessaly.example-443"},
      {"https://tessaly.example:99999", std::nullopt, ""},
      {"https://tessaly.example:8x", std::nullopt, ""},
      {"http://a:b:c", std::nullopt, ""},
      {"http://[::1", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto origin = serverOriginOf(c.address);
    // Both sides are optionals, so a refused address compares equal to nullopt. The file column is
    // empty in those rows and is not looked at.
    EXPECT_EQ(origin ? std::optional(origin->key()) : std::nullopt, c.key) << c.address;
    if (origin) {
      EXPECT_EQ(origin->secretFileName(), c.file) << c.address;
    }
  }
}

TEST_F(AccountsDeviceSecret, ALongStatementGoesAsAFormToTheSamePath) {
  // The id alone makes the statement long: 46 characters before it, 2100 of its own and the
  // closing quote give 2147.
  G.deviceID = std::string(2100, 'd');
  accessDB(dbParams("getDB_id"));
  ASSERT_EQ(sent(), 1u);
  const auto& request = http().requests()[0];
  ASSERT_TRUE(request.isPost());
  EXPECT_EQ(request.url, "https://www.tessaly.example/accessTessaly/accessDatabase.php");
  const std::string statement = "SELECT id, email FROM players WHERE deviceID='" + G.deviceID.text() + "'";
  // The checksum counts the statement before URL encoding: for 2147 characters it is 2149 *
  // kMultiplier. Taking the encoded length would give another number, as the spaces, quotes and
  // commas grow when encoded.
  EXPECT_EQ(*request.formBody,
            "q=" + urlencode(statement) + "&checksum=" + std::to_string((statement.size() + 2) * kMultiplier));
  EXPECT_EQ(request.header("X-Tessaly-Protocol"), "2");

  advance(300);
  G.deviceID = "dev-1";
  accessDB(dbParams("getDB_id"));
  // The same command with a short id is no form, so the length decides and not the command.
  EXPECT_FALSE(http().requests().back().isPost());
}

// The session's Secret Service, played by the fake: where the secret goes, the fallback to the
// file, and the move from the file into the store.
class SecretServiceDeviceSecret : public AccountsDeviceSecret {
 protected:
  void SetUp() override {
    AccountsDeviceSecret::SetUp();
    G.deviceID = "dev-1";
    G.DB_id = "12";
    startWithStore(true);
  }
  // A run of the game with the store as it is now (kept over from the last run), answering or not.
  void startWithStore(bool answering) {
    // Only the kept secrets carry over; lookup count, labels and slowness start afresh. They are
    // copied before setSecretStore replaces the old store, and store_ is set before the move
    // empties next. A reference taken from store() earlier must not be used after this.
    auto next = std::make_unique<rt::FakeSecretStore>();
    if (store_) next->kept = store_->kept;
    next->answering = answering;
    store_ = next.get();
    app().setSecretStore(std::move(next));
  }
  rt::FakeSecretStore& store() { return *store_; }
  // The server attribute is the origin's key, without the default port, unlike the file name,
  // which ends in "-443".
  std::optional<std::string> inStore(const std::string& device = "dev-1") const {
    const auto found = store_->kept.find({{"device", device}, {"server", "https://www.tessaly.example"}});
    if (found == store_->kept.end()) return std::nullopt;
    return found->second;
  }
  void writeSecretFile(const std::string& secret) {
    ASSERT_EQ(rt::writePrivateFileAtomic(secretFile(), secret + "\n"), "");
  }
  // More than a getter: the request it sends can make the game look the secret up and move it from
  // a file into the store, so the tests call it before they check where the secret lies. The
  // answer to reportSession cannot replace the secret.
  std::optional<std::string> sentSecret() {
    exchange("reportSession", R"({"success":true,"result":[1]})");
    return lastHeader("X-Tessaly-Device-Secret");
  }

 private:
  // Not owned: the app holds the store through the unique_ptr handed to it.
  rt::FakeSecretStore* store_ = nullptr;
};

TEST_F(SecretServiceDeviceSecret, ASecretHandedOutGoesIntoTheStoreUnderTheDeviceAndServer) {
  exchange("createRecord", R"({"success":true,"result":[1],"deviceSecret":")" + kSecret + R"("})");
  EXPECT_EQ(inStore(), kSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));
  // A label is a description of the entry, not its protected value, so the secret must not appear
  // in it.
  for (const auto& [attributes, label] : store().labels) EXPECT_EQ(label.find(kSecret), std::string::npos) << label;
  EXPECT_EQ(sentSecret(), kSecret);

  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret) << "a later run finds it in the store";
  // Counted from the second start, whose first request has already done its lookup; the next one
  // must add none.
  const int lookups = store().lookups;
  sentSecret();
  EXPECT_EQ(store().lookups, lookups) << "the store is asked once a run, not for every request";
}

TEST_F(SecretServiceDeviceSecret, WithoutAStoreThatAnswersTheSecretGoesToThePrivateFile) {
  startWithStore(false);
  exchange("createRecord", R"({"success":true,"result":[1],"deviceSecret":")" + kSecret + R"("})");
  EXPECT_TRUE(store().kept.empty());
  EXPECT_EQ(rt::readWholeFile(secretFile()), kSecret + "\n");
  struct stat info {};
  ASSERT_EQ(::stat(secretFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(sentSecret(), kSecret);
}

TEST_F(SecretServiceDeviceSecret, ASecretInTheFileMovesIntoTheStoreOnceOneAnswers) {
  writeSecretFile(kSecret);
  startWithStore(false);
  EXPECT_EQ(sentSecret(), kSecret);
  // Removing the file before the store has confirmed would lose the last copy of the secret.
  EXPECT_TRUE(std::filesystem::exists(secretFile())) << "the file stays while the store does not confirm";

  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret);
  EXPECT_EQ(inStore(), kSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));

  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret) << "the next run finds it in the store alone";
}

TEST_F(SecretServiceDeviceSecret, TheSingleFileOfAnOlderVersionMovesIntoTheStoreForTheServerOfTheFirstStart) {
  ASSERT_EQ(rt::writePrivateFileAtomic(singleSecretFile(), kSecret + "\n"), "");
  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret);
  EXPECT_EQ(inStore(), kSecret);
  EXPECT_FALSE(std::filesystem::exists(singleSecretFile()));
  EXPECT_FALSE(std::filesystem::exists(secretFile()));
  useServer("http://", "127.0.0.1:8421");
  EXPECT_EQ(sentSecret(), std::nullopt);
  // One entry in all: asking on behalf of the second server stored nothing under its name.
  EXPECT_EQ(store().kept.size(), 1u);
}

TEST_F(SecretServiceDeviceSecret, TheFileIsNewerThanTheStoreAndANewSecretReplacesBoth) {
  // The store held a secret, then a run without it kept a newer one in the file.
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  // A file beside a store entry wins, since the game writes the file when the store does not
  // answer. The new run started next is needed because a secret already known is not looked up
  // again.
  writeSecretFile(kOtherSecret);
  startWithStore(true);
  EXPECT_EQ(sentSecret(), kOtherSecret);
  EXPECT_EQ(inStore(), kOtherSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));

  // A file left beside the store (say, by a run that could not remove it) is not left stale.
  writeSecretFile(kOtherSecret);
  // The handout must remove the file as well as update the store. Were the file left, the next run
  // would take it for the newer one and send kOtherSecret again.
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kSecret + R"("})");
  EXPECT_EQ(inStore(), kSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));
  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret);
}

TEST_F(SecretServiceDeviceSecret, AnotherDevicesOrServersSecretOrAMalformedOneIsNotSent) {
  store().kept[{{"device", "dev-2"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  // The two entries differ from the wanted one in a single attribute each, so a lookup by device
  // alone or by server alone would find a wrong secret.
  store().kept[{{"device", "dev-1"}, {"server", "https://other.example"}}] = kSecret;
  startWithStore(true);
  EXPECT_EQ(sentSecret(), std::nullopt);
  // Now both attributes match and the value is at fault: the form is checked on what the store
  // returns, not just on what a server hands out.
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = "not a secret";
  startWithStore(true);
  EXPECT_EQ(sentSecret(), std::nullopt);
}

TEST_F(SecretServiceDeviceSecret, AStoreThatMayTakeLongIsAskedOffTheLoopWhileRequestsWaitInOrder) {
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  startWithStore(true);
  // Set after the start, because a new store does not take this over from the last one.
  store().slow = true;
  const std::size_t before = sent();
  // Sent without exchange(), which would answer whichever request went out last while this one is
  // still waiting.
  accessDB(dbParams("reportSession"));
  accessDB(dbParams("getLocation"));  // not the database's: it needs no secret and goes at once
  accessDB(dbParams("getDB_id"));
  ASSERT_EQ(sent(), before + 1);
  EXPECT_NE(url(before).find("returnIPandLocation"), std::string::npos) << url(before);

  // Waiting finishes the lookup on its own thread; the loop must then run for its result to be
  // taken and the held requests to go. One lookup serves both of them.
  app().offLoop().waitForRunning();
  advance(16);
  ASSERT_EQ(sent(), before + 3);
  EXPECT_NE(url(before + 1).find("session"), std::string::npos) << "in the order made: " << url(before + 1);
  EXPECT_EQ(http().requests()[before + 1].header("X-Tessaly-Device-Secret"), kSecret);
  EXPECT_EQ(http().requests()[before + 2].header("X-Tessaly-Device-Secret"), kSecret);
  EXPECT_EQ(store().lookups, 1);
  EXPECT_EQ(sentSecret(), kSecret) << "then known: sent at once";
}

TEST_F(SecretServiceDeviceSecret, AStoreThatStopsAnsweringIsAskedAgainLater) {
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  startWithStore(false);
  EXPECT_EQ(sentSecret(), std::nullopt);
  // The store recovers within the same run. The request that follows still goes without a secret,
  // as the failed lookup is not repeated at once.
  store().answering = true;
  EXPECT_EQ(sentSecret(), std::nullopt) << "not asked again for every request";
  EXPECT_EQ(store().lookups, 1);
  // Long enough for the game to try again. Had the silence been remembered as "no secret", the
  // header would stay missing for the rest of the run.
  advance(60000);
  EXPECT_EQ(sentSecret(), kSecret) << "no answer is not taken for no secret";
  EXPECT_EQ(store().lookups, 2);
}

}  // namespace
}  // namespace tessaly::testing
