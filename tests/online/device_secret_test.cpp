// The device secret over the scripted transport: which answers hand it out, where it is kept,
// which requests carry it; and long statements sent as a form.
#include "online/device_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/variables.h"
#include "online/access_db.h"
#include "online/url_encode.h"
#include "online_fixture.h"
#include "runtime/core/files.h"
#include "runtime/core/off_loop.h"
#include "runtime/services/secret_store.h"

namespace tessaly::testing {
namespace {

// Plays the server by hand: a command goes out through accessDB, the test supplies the JSON
// answer, then looks at the headers of the next request and at where the secret came to rest.
// AccountsDeviceSecret provides the send-and-answer step and the path of the private file.
// SecretServiceDeviceSecret adds a fake store and swaps it for a fresh one to stand for a new run,
// carrying the stored entries over. Time moves only through advance(), so a test that repeats a
// command must step the clock past the repeat guard first.
const std::string kSecret(64, 'a');
// Also 64 lowercase hex characters, 63 zeros and an f, so it is as well formed as kSecret yet
// tells a replaced secret from a kept one.
const std::string kOtherSecret = std::string(63, '0') + "f";

class AccountsDeviceSecret : public OnlineTest {
 protected:
  // Sends `command` and answers it with `body`, up to its handling.
  void exchange(const std::string& command, const std::string& body) {
    accessDB(dbParams(command));
    // sent() is unsigned, so with no request at all sent() - 1 would wrap round. A failed ASSERT
    // leaves this helper only; the calling test runs on.
    ASSERT_GT(sent(), 0u);
    http().answer(sent() - 1, body);
    advance(16);
    advance(300);  // past the repeat guard
  }
  // std::nullopt means that the newest request lacks the header. Names match whatever their case,
  // and there must be at least one request.
  std::optional<std::string> lastHeader(std::string_view name) { return http().requests().back().header(name); }
  std::filesystem::path secretFile() const { return configFolder() / "device-secret"; }
};

TEST_F(AccountsDeviceSecret, ASecretHandedOutIsKeptPrivateAndSentWithEveryLaterRequest) {
  G.deviceID = "dev-1";
  exchange("getDB_id", R"({"success":true,"result":[]})");
  EXPECT_EQ(lastHeader("X-Tessaly-Protocol"), "2");
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), std::nullopt);

  // The raw strings on either side of kSecret close up around it, giving "deviceSecret":"aaa…" in
  // the answer.
  exchange("createRecord", R"({"success":true,"result":[1],"deviceSecret":")" + kSecret + R"("})");
  EXPECT_EQ(V.dbWebListenerString.find(kSecret), std::string::npos) << "the secret is kept out of sight";
  struct stat info {};
  ASSERT_EQ(::stat(secretFile().c_str(), &info), 0);
  // The mask drops the file type bits that stat also reports; 0600 is read and write for the owner
  // and nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(configFolder().c_str(), &info), 0);
  EXPECT_FALSE(std::filesystem::exists(documents() / "device-secret"));
  // The file holds the secret and one newline, so whoever reads it back has to leave the newline
  // out of the header.
  EXPECT_EQ(rt::readWholeFile(secretFile()), kSecret + "\n");

  G.DB_id = "12";
  exchange("reportSession", R"({"success":true,"result":[1]})");
  EXPECT_EQ(lastHeader("X-Tessaly-Protocol"), "2");
  EXPECT_EQ(lastHeader("x-tessaly-device-secret"), kSecret);

  // The location script is not the database's: it hears no secret.
  accessDB(dbParams("getLocation"));
  EXPECT_EQ(lastHeader("X-Tessaly-Device-Secret"), std::nullopt);
  EXPECT_EQ(lastHeader("X-Tessaly-Protocol"), std::nullopt);
}

TEST_F(AccountsDeviceSecret, OnlyAWellFormedSecretInTheRightAnswerReplacesTheKeptOne) {
  G.deviceID = "dev-1";
  G.DB_id = "12";
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kSecret + R"("})");
  ASSERT_EQ(heldDeviceSecret(), kSecret);
  // The secrets here are, in turn, absent, 64 characters but upper case, 63 characters, 65
  // (kSecret with a 0 added), a number instead of a string, and a path. The last case has a
  // well-formed secret, but in the answer to reportSession, a command that may not hand one out.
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
  // The cases share one fixture, so each starts from the kSecret that the one before it had to
  // leave in place.
  for (const auto& c : leaveIt) {
    exchange(c.command, c.body);
    EXPECT_EQ(heldDeviceSecret(), kSecret) << c.command << " " << c.body;
  }
  // Shows that the refusals above were not simply the first secret winning: a good one from
  // getDB_id still replaces it, both in use and on disk.
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kOtherSecret + R"("})");
  EXPECT_EQ(heldDeviceSecret(), kOtherSecret);
  EXPECT_EQ(rt::readWholeFile(secretFile()), kOtherSecret + "\n");
}

TEST_F(AccountsDeviceSecret, AStaleTemporaryFileDoesNotStopTheSecretBeingKept) {
  std::filesystem::create_directories(configFolder());
  ASSERT_EQ(rt::writeWholeFileAtomic(configFolder() / "device-secret.tmp", "left by a crash"), "");
  // Opens the leftover to everyone (0777). Were the new secret written into that file with its
  // mode kept, the rename would carry 0777 over and the 0600 check below would fail.
  std::filesystem::permissions(configFolder() / "device-secret.tmp", std::filesystem::perms::all);
  ASSERT_TRUE(keepDeviceSecret(kSecret));
  struct stat info {};
  ASSERT_EQ(::stat(secretFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(heldDeviceSecret(), kSecret);
}

TEST_F(AccountsDeviceSecret, AMissingConfigFolderIsMadeForTheOwnerOnly) {
  const auto nested = configFolder() / "deeper" / "tessaly";
  // An empty string is success, otherwise it is the error. Two levels, deeper and tessaly, are
  // missing here, and the mode is checked on the inner one.
  ASSERT_EQ(rt::writePrivateFileAtomic(nested / "device-secret", kSecret), "");
  struct stat info {};
  ASSERT_EQ(::stat(nested.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(AccountsDeviceSecret, ALongStatementGoesAsAFormToTheSamePath) {
  // Nothing in 2100 d's needs escaping, so the length alone makes the statement a long one and the
  // expected text can be put together by plain concatenation.
  G.deviceID = std::string(2100, 'd');
  accessDB(dbParams("getDB_id"));
  ASSERT_EQ(sent(), 1u);
  const auto& request = http().requests()[0];
  ASSERT_TRUE(request.isPost());
  EXPECT_EQ(request.url, "https://www.tessaly.example/accessTessaly/accessDatabase.php");
  const std::string statement = "SELECT id, email FROM players WHERE deviceID='" + G.deviceID.text() + "'";
  // The checksum counts the statement before URL encoding. Here that is 46 characters up to the
  // opening quote, 2100 for the device and 1 closing quote: 2147, so (2147 + 2) * kMultiplier.
  EXPECT_EQ(*request.formBody,
            "q=" + urlencode(statement) + "&checksum=" + std::to_string((statement.size() + 2) * kMultiplier));
  EXPECT_EQ(request.header("X-Tessaly-Protocol"), "2");

  // The same command goes out again below, so the clock first moves on by the 300 that exchange()
  // uses for the repeat guard.
  advance(300);
  G.deviceID = "dev-1";
  accessDB(dbParams("getDB_id"));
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
    // The old entries are copied before setSecretStore takes the new fake, because the old one may
    // not outlive the swap. Settings such as slow and the lookup count are not carried over, so a
    // test sets them after this call.
    auto next = std::make_unique<rt::FakeSecretStore>();
    if (store_) next->kept = store_->kept;
    next->answering = answering;
    store_ = next.get();
    app().setSecretStore(std::move(next));
  }
  rt::FakeSecretStore& store() { return *store_; }
  std::optional<std::string> inStore(const std::string& device = "dev-1") const {
    // An entry is found by its whole attribute set, so device and server must both match exactly.
    const auto found = store_->kept.find({{"device", device}, {"server", "https://www.tessaly.example"}});
    if (found == store_->kept.end()) return std::nullopt;
    return found->second;
  }
  void writeSecretFile(const std::string& secret) {
    ASSERT_EQ(rt::writePrivateFileAtomic(secretFile(), secret + "\n"), "");
  }
  // Sends a harmless reportSession and returns the secret it carried, or std::nullopt if it
  // carried none.
  std::optional<std::string> sentSecret() {
    exchange("reportSession", R"({"success":true,"result":[1]})");
    return lastHeader("X-Tessaly-Device-Secret");
  }

 private:
  // Not owned: it points into the store handed to the app, and is null until the first
  // startWithStore, which is why that function tests it before copying.
  rt::FakeSecretStore* store_ = nullptr;
};

TEST_F(SecretServiceDeviceSecret, ASecretHandedOutGoesIntoTheStoreUnderTheDeviceAndServer) {
  exchange("createRecord", R"({"success":true,"result":[1],"deviceSecret":")" + kSecret + R"("})");
  EXPECT_EQ(inStore(), kSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));
  // A label is descriptive text beside the entry, so the secret must not show up there either.
  for (const auto& [attributes, label] : store().labels) EXPECT_EQ(label.find(kSecret), std::string::npos) << label;
  EXPECT_EQ(sentSecret(), kSecret);

  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret) << "a later run finds it in the store";
  // Counted after this run's first request, which had to ask the store; the next request must
  // leave the number as it is.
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
  // With no answer from the store, the file is the source of the secret that is sent.
  EXPECT_EQ(sentSecret(), kSecret);
  EXPECT_TRUE(std::filesystem::exists(secretFile())) << "the file stays while the store does not confirm";

  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret);
  EXPECT_EQ(inStore(), kSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));

  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret) << "the next run finds it in the store alone";
}

TEST_F(SecretServiceDeviceSecret, TheFileIsNewerThanTheStoreAndANewSecretReplacesBoth) {
  // The store held a secret, then a run without it kept a newer one in the file.
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  writeSecretFile(kOtherSecret);
  // The new start is what makes the game look at both places; the file's kOtherSecret must win and
  // overwrite the kSecret in the store.
  startWithStore(true);
  EXPECT_EQ(sentSecret(), kOtherSecret);
  EXPECT_EQ(inStore(), kOtherSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));

  // A file left beside the store (say, by a run that could not remove it) is not left stale.
  writeSecretFile(kOtherSecret);
  exchange("getDB_id", R"({"success":true,"result":[],"deviceSecret":")" + kSecret + R"("})");
  EXPECT_EQ(inStore(), kSecret);
  EXPECT_FALSE(std::filesystem::exists(secretFile()));
  // Had the file stayed behind, this run would prefer it to the store and send the outdated
  // kOtherSecret.
  startWithStore(true);
  EXPECT_EQ(sentSecret(), kSecret);
}

TEST_F(SecretServiceDeviceSecret, AnotherDevicesOrServersSecretOrAMalformedOneIsNotSent) {
  // Two near misses: this entry has the right server but another device, the next one the right
  // device but another server.
  store().kept[{{"device", "dev-2"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  store().kept[{{"device", "dev-1"}, {"server", "https://other.example"}}] = kSecret;
  startWithStore(true);
  EXPECT_EQ(sentSecret(), std::nullopt);
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = "not a secret";
  // A new start is needed for the changed entry to be read, since one run does not repeat a lookup
  // that was answered.
  startWithStore(true);
  EXPECT_EQ(sentSecret(), std::nullopt);
}

TEST_F(SecretServiceDeviceSecret, AStoreThatMayTakeLongIsAskedOffTheLoopWhileRequestsWaitInOrder) {
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  startWithStore(true);
  store().slow = true;
  const std::size_t before = sent();
  accessDB(dbParams("reportSession"));
  accessDB(dbParams("getLocation"));  // not the database's: it needs no secret and goes at once
  accessDB(dbParams("getDB_id"));
  // Of the three commands only getLocation has left; the two meant for the database are held until
  // the lookup ends.
  ASSERT_EQ(sent(), before + 1);
  EXPECT_NE(url(before).find("returnIPandLocation"), std::string::npos) << url(before);

  // First the lookup has to finish off the loop, then a frame has to run so that the loop takes up
  // its result and releases the waiting requests.
  app().offLoop().waitForRunning();
  advance(16);
  ASSERT_EQ(sent(), before + 3);
  EXPECT_NE(url(before + 1).find("session"), std::string::npos) << "in the order made: " << url(before + 1);
  EXPECT_EQ(http().requests()[before + 1].header("X-Tessaly-Device-Secret"), kSecret);
  EXPECT_EQ(http().requests()[before + 2].header("X-Tessaly-Device-Secret"), kSecret);
  // Both waiting requests were served by a single lookup.
  EXPECT_EQ(store().lookups, 1);
  EXPECT_EQ(sentSecret(), kSecret) << "then known: sent at once";
}

TEST_F(SecretServiceDeviceSecret, AStoreThatStopsAnsweringIsAskedAgainLater) {
  store().kept[{{"device", "dev-1"}, {"server", "https://www.tessaly.example"}}] = kSecret;
  startWithStore(false);
  EXPECT_EQ(sentSecret(), std::nullopt);
  // The same run goes on, with no startWithStore, so what was remembered of the failed lookup
  // still counts.
  store().answering = true;
  EXPECT_EQ(sentSecret(), std::nullopt) << "not asked again for every request";
  EXPECT_EQ(store().lookups, 1);
  // An exchange moves the clock by 16 + 300 = 316, so the second request came far too soon for
  // another lookup. After 60000 more the store is asked a second time.
  advance(60000);
  EXPECT_EQ(sentSecret(), kSecret) << "no answer is not taken for no secret";
  EXPECT_EQ(store().lookups, 2);
}

}  // namespace
}  // namespace tessaly::testing
