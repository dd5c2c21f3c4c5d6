/*
 * Checks how the player's record is loaded from game.json, completed with defaults and written
 * back. A test that starts the game calls start(), which empties the state, loads the file, fills
 * the unset fields and saves, so the file read afterwards is the repaired one and not the input.
 * Results are checked both in the global G and in the JSON on disk. The last test exercises
 * GamerField by itself, without a runtime.
 */
#include <set>

#include "base/process_flags.h"
#include "state/gamer_fields.h"
#include "state/records_state.h"
#include "state/state_fixture.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

class GamerRecordTest : public SavedStateTest {};

TEST_F(GamerRecordTest, FirstStartWritesEveryDefault) {
  start();
  json saved = jsonDoc("game.json");
  ASSERT_TRUE(saved.is_object());
  for (const GamerFieldSpec& entry : gamerFields()) {
    const json expected = gamerDefault(entry);
    // A null default means the key has to be missing from the file, not stored as null.
    if (expected.is_null()) {
      EXPECT_FALSE(saved.contains(entry.name)) << entry.name;
    } else {
      // A missing key falls back to null, which differs from the non-null default, so it is
      // reported as a mismatch.
      EXPECT_EQ(saved.value(std::string(entry.name), json()), expected) << entry.name;
    }
  }
  // A new installation, as the player meets it.
  EXPECT_EQ(saved["level"], 1);
  EXPECT_EQ(saved["goldCoins"], 50);
  EXPECT_EQ(saved["lives"], 7);
  EXPECT_EQ(saved["bookNumber"], 43);
  EXPECT_EQ(saved["translation"], "NASB");
  EXPECT_EQ(saved["bibleNavigationUnlocked"], 2);
  EXPECT_EQ(saved["DB_id"], "0");
  EXPECT_EQ(saved["auth_type"], "");
  EXPECT_EQ(saved.dump().find(".0"), std::string::npos) << "whole numbers are written without a fraction";
}

TEST_F(GamerRecordTest, FieldNamesAreUnique) {
  std::set<std::string_view> names;
  for (const GamerFieldSpec& entry : gamerFields()) EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
  EXPECT_EQ(findGamerField("goldCoins")->member, &GamerRecord::goldCoins);
  EXPECT_EQ(findGamerField("nothing"), nullptr);
}

TEST_F(GamerRecordTest, RestartReadsBackWhatWasSaved) {
  start();
  G.lives = 3;
  G.translation = "KJV";
  G.score = 12.5;
  saveGame();
  // This start empties G first, so the values below can only come from the file.
  start();
  EXPECT_EQ(G.lives, 3.0);
  EXPECT_EQ(G.translation.text(), "KJV");
  EXPECT_EQ(G.score, 12.5);
  EXPECT_EQ(G.goldCoins, 50.0);
}

TEST_F(GamerRecordTest, PartialRecordGainsTheRestAndKeepsItsOwn) {
  writeDoc("game.json", R"({"lives": 2, "translation": "KJV", "screensPlayed": 40})");
  start();
  EXPECT_EQ(G.lives, 2.0);
  EXPECT_EQ(G.translation.text(), "KJV");
  EXPECT_EQ(G.screensPlayed, 40.0);
  // Fields an earlier version did not write.
  EXPECT_EQ(G.triviaEncouragementCounter, 0.0);
  EXPECT_EQ(G.hourglassClicks, 0.0);
  EXPECT_TRUE(G.getRewardForRegistration.absent()) << "no reward is owed";
  EXPECT_TRUE(G.offeredDB_id.absent()) << "no record waits for an answer";
  EXPECT_EQ(jsonDoc("game.json")["goldCoins"], 50);
  EXPECT_TRUE(keptCopies("game.json").empty());
}

TEST_F(GamerRecordTest, UnknownFieldsAndWrongKindsSurviveUnchanged) {
  const json original = json::parse(R"({
    "futureField": {"a": [1, 2.5, "x"]}, "emptyThing": null, "oldCounter": 4,
    "lives": "seven", "level": 2.5, "DB_id": 1234, "goldCoins": [1], "translation": false,
    "localNotifications": "none"})");
  writeDoc("game.json", original.dump());
  start();
  EXPECT_TRUE(G.lives.isText());
  // Reading a field as the wrong kind gives 0 or an empty text, while the value itself is kept for
  // the next save.
  EXPECT_EQ(G.lives.number(), 0.0);
  EXPECT_EQ(G.translation.text(), "");
  const json saved = jsonDoc("game.json");
  for (const auto& [key, value] : original.items()) {
    // The placeholder text tells a missing key from emptyThing, whose stored value really is null.
    EXPECT_EQ(saved.contains(key) ? saved.at(key) : json("<missing>"), value) << key;
  }
  EXPECT_FALSE(saved.contains("lastLevelRequestedSupport")) << "fields without a default stay absent";
}

struct StartingPair {
  bool simulator;
  int gold, lives;
};

class StartingGoldAndLives : public GamerRecordTest, public ::testing::WithParamInterface<StartingPair> {};

TEST_P(StartingGoldAndLives, ComeFromTheDeviceOrTheSimulatorPair) {
  // The two pairs share no figure, so a mix-up shows. They are set before start(), which fills the
  // unset fields.
  recordsState.defaultGold = 11;
  recordsState.defaultLives = 3;
  recordsState.defaultGoldSimulator = 99;
  recordsState.defaultLivesSimulator = 9;
  processFlags.simulator = GetParam().simulator;
  start();
  processFlags.simulator = false;
  EXPECT_EQ(G.goldCoins, GetParam().gold);
  EXPECT_EQ(G.lives, GetParam().lives);
}

INSTANTIATE_TEST_SUITE_P(Pairs, StartingGoldAndLives,
                         ::testing::Values(StartingPair{false, 11, 3}, StartingPair{true, 99, 9}));

TEST(GamerField, WholeNumbersAreKeptWhole) {
  GamerField f;
  EXPECT_TRUE(f.absent());
  f = 50.0;
  EXPECT_EQ(f.json().dump(), "50");
  EXPECT_EQ(f.text(), "50");
  f = 2.5;
  EXPECT_EQ(f.json().dump(), "2.5");
  // Far beyond any 64-bit integer, so keeping whole numbers whole must not push this one through
  // an integer.
  f = 1e300;
  EXPECT_EQ(f.number(), 1e300);
  f = "3";
  EXPECT_EQ(f.number(), 0.0) << "a text is not read as a number";
  EXPECT_FALSE(f == 3.0);
}

}  // namespace
}  // namespace tessaly::testing
