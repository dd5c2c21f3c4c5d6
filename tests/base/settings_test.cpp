// The settings table against the files and overrides that fill it: the shipped file agrees with
// it, a name it does not hold or a value of the wrong kind is refused by name wherever it comes
// from, and later sources win.
#include "base/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/core/files.h"
#include "support/headless.h"

namespace {

using tessaly::kSettingTable;
using tessaly::SettingKind;
using tessaly::Settings;

// The folder of the shipped settings.json, given by the build as a macro.
const std::filesystem::path kResources = TESSALY_TEST_RESOURCES;

// Gives each test a temporary folder to hold a player's settings file, so no real settings are
// read or changed.
class SettingsFiles : public ::testing::Test {
 protected:
  // Writes to the same path on each call, so a later call in one test replaces the earlier
  // contents.
  std::filesystem::path playerFile(const std::string& contents) {
    const auto path = folder_.path() / "settings.json";
    // The stream is a temporary that closes at the end of this statement, so the contents are on
    // file before a test loads them.
    std::ofstream(path) << contents;
    return path;
  }
  tessaly::testing::TempFolder folder_;
};

// Looks for a piece of text in any of the problems, so a test need not fix the full wording or how
// many there are.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(SettingsTable, TheShippedFileSetsEverySettingWithItsKindAndNothingElse) {
  // An unreadable file becomes the JSON value null, which fails the is_object check below in place
  // of an exception here.
  const auto shipped = nlohmann::json::parse(rt::readWholeFile(kResources / "settings.json").value_or("null"));
  ASSERT_TRUE(shipped.is_object());
  for (const auto& definition : kSettingTable) {
    const std::string name(definition.name);
    ASSERT_TRUE(shipped.contains(name)) << name << " is in the table but not in the shipped settings.json";
    // Compared in both directions: a text setting has to be a JSON string, and a setting of
    // another kind must not be one.
    EXPECT_EQ(shipped[name].is_string(), definition.kind == SettingKind::Text) << name;
  }
  // The loop has found every table name in the file, so with names unique, equal sizes leave no
  // room for an extra one.
  EXPECT_EQ(shipped.size(), kSettingTable.size()) << "the shipped settings.json holds names the table lacks";
  Settings settings;
  EXPECT_EQ(settings.load(kResources, {}, {}), std::vector<std::string>{});
  EXPECT_EQ(settings.text("serverDomain"), shipped["serverDomain"].get<std::string>());
  EXPECT_EQ(settings.number("checksumMultiplier"), shipped["checksumMultiplier"].get<std::uint64_t>());
}

TEST(SettingsTable, NamesAreUniqueAndEachHasAMeaning) {
  for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
    EXPECT_FALSE(kSettingTable[i].meaning.empty()) << kSettingTable[i].name;
    // Looking a name up has to give back the row it came from. Two rows with one name would share
    // a single answer, which can match only one of their indexes.
    EXPECT_EQ(tessaly::settingIndex(kSettingTable[i].name), i) << kSettingTable[i].name << " is listed twice";
  }
}

TEST(SettingsTable, TheListShowsEachNameKindDefaultAndMeaning) {
  const std::string list = tessaly::settingsList();
  std::string flowing;  // the list with its lines joined, as the meanings are wrapped
  for (const char c : list) {
    // Each run of white space becomes one space, so a meaning wrapped over several indented lines
    // can be found as one string. The cast is needed because isspace is undefined for negative
    // char values.
    if (!std::isspace(static_cast<unsigned char>(c)))
      flowing += c;
    else if (!flowing.empty() && flowing.back() != ' ')
      flowing += ' ';
  }
  for (const auto& definition : kSettingTable) {
    // Searched in the list as printed, not the joined one, because the name has to begin its own
    // line after two spaces.
    EXPECT_NE(list.find("\n  " + std::string(definition.name) + " ("), std::string::npos) << definition.name;
    EXPECT_NE(flowing.find(std::string(definition.meaning)), std::string::npos) << definition.name;
  }
  std::size_t width = 0;
  for (std::size_t start = 0, end; start < list.size(); start = end + 1) {
    end = list.find('\n', start);
    width = std::max(width, end - start);
  }
  EXPECT_LE(width, 80u) << "the list is read in a terminal and in the man page";
  EXPECT_NE(list.find("checksumMultiplier (whole number, default 0)"), std::string::npos) << list;
  // The default of a text is shown in quotes, that of a number without them.
  EXPECT_NE(list.find("simulatorFacebookName (text, default \"Sample Player\")"), std::string::npos) << list;
}

TEST(SettingsTable, UnsetSettingsHoldTheirDefaults) {
  // Nothing is loaded here: a new object holds the table's defaults from the start.
  Settings settings;
  EXPECT_EQ(settings.text("simulatorAppleGivenName"), "Sample");
  EXPECT_EQ(settings.text("serverDomain"), "");
  EXPECT_EQ(settings.number("checksumMultiplier"), 0u);
}

// Each wrong entry is refused by its name, wherever it comes from; the good ones beside it load.
TEST_F(SettingsFiles, AWrongNameOrKindIsRefusedByName) {
  struct Case {
    const char* fileEntry;  // in the player's settings file
    // Null where no override can be wrong: what follows the equals sign is itself text, so
    // appStoreID=5 is valid for --set although a bare 5 is refused in the file.
    const char* override;   // the same as --set
    const char* problem;
  };
  // In the file a whole number has to be a JSON number, so "7" in quotes is refused. In an
  // override the digits are read as a number. Negative, fractional and missing values are refused
  // in both.
  const Case cases[] = {
      {R"("serverDomian": "x")", "serverDomian=x", R"(unknown setting "serverDomian")"},
      {R"("checksumMultiplier": "7")", "checksumMultiplier=seven",
       "the setting checksumMultiplier wants a whole number"},
      {R"("checksumMultiplier": -7)", "checksumMultiplier=-7", "the setting checksumMultiplier wants a whole number"},
      {R"("checksumMultiplier": 7.5)", "checksumMultiplier=7.5", "the setting checksumMultiplier wants a whole number"},
      {R"("checksumMultiplier": null)", "checksumMultiplier=", "the setting checksumMultiplier wants a whole number"},
      {R"("appStoreID": 5)", nullptr, "the setting appStoreID wants a text, got 5"},
      {R"("gameStoreLink": ["a"])", nullptr, "the setting gameStoreLink wants a text"},
  };
  for (const Case& c : cases) {
    // A good entry stands before the bad one, to show that one refusal does not stop the rest of
    // the file from loading.
    const auto file =
        playerFile(std::string("{\"supportPortalAddress\": \"https://help.example/\", ") + c.fileEntry + "}");
    Settings settings;
    const auto problems = settings.load(kResources, file, {});
    ASSERT_EQ(problems.size(), 1u) << c.fileEntry;
    // A problem starts with its source, here the file's path and below the whole --set argument,
    // so a player can tell which one to correct.
    EXPECT_NE(problems[0].find(file.string() + ": " + c.problem), std::string::npos) << problems[0];
    EXPECT_EQ(settings.text("supportPortalAddress"), "https://help.example/") << c.fileEntry;
    if (!c.override) continue;
    // Loads into the same object again, this time without a player's file, so that the override is
    // the one source of a problem.
    const auto overridden = settings.load(kResources, {}, {"appStoreID=9", c.override});
    ASSERT_EQ(overridden.size(), 1u) << c.override;
    EXPECT_NE(overridden[0].find(std::string("--set ") + c.override + ": " + c.problem), std::string::npos)
        << overridden[0];
    EXPECT_EQ(settings.text("appStoreID"), "9") << c.override;
  }
}

TEST_F(SettingsFiles, LaterSourcesWinAndAnOverrideIsReadByTheSettingsKind) {
  const auto file = playerFile(R"({"serverDomain": "player.example", "gameStoreLink": "https://store.example/"})");
  Settings settings;
  // Three sources are laid over each other: the shipped file, then the player's file, then the
  // overrides. serverDomain is given in all three and gameStoreLink in the first two, so each step
  // of that order is tested.
  ASSERT_EQ(settings.load(kResources, file,
                          {"serverDomain=127.0.0.1:8421", "appStoreID=123", "checksumMultiplier=11", "testDeviceID="}),
            std::vector<std::string>{});
  EXPECT_EQ(settings.text("serverDomain"), "127.0.0.1:8421");           // --set over the player's file
  EXPECT_EQ(settings.text("gameStoreLink"), "https://store.example/");  // the player's file over the shipped one
  EXPECT_EQ(settings.text("appStoreID"), "123");                        // digits, and still a text
  EXPECT_EQ(settings.number("checksumMultiplier"), 11u);
  EXPECT_EQ(settings.text("testDeviceID"), "");
  // Neither the player's file nor an override names this one, so the shipped value has to come
  // through.
  EXPECT_EQ(
      settings.text("makerSiteAddress"),
      nlohmann::json::parse(*rt::readWholeFile(kResources / "settings.json"))["makerSiteAddress"].get<std::string>());
}

TEST_F(SettingsFiles, AFileThatIsNoObjectOrAnOverrideWithoutEqualsIsAProblemAndAMissingPlayersFileIsNot) {
  Settings settings;
  // A player's file that does not exist is normal when the settings are loaded, and gives no
  // problem.
  EXPECT_EQ(settings.load(kResources, folder_.path() / "none.json", {}), std::vector<std::string>{});
  // Valid JSON, but an array has no names to match with the table, so the file as a whole is
  // refused.
  const auto file = playerFile("[1, 2]");
  EXPECT_TRUE(mentions(settings.load(kResources, file, {}), file.string() + " is not a JSON object"));
  EXPECT_TRUE(mentions(settings.load(kResources, {}, {"serverDomain"}), "--set needs KEY=VALUE"));
  // This folder is not created. Unlike the player's file, the shipped one has to exist, and its
  // full path is named when it does not.
  const auto noResources = folder_.path() / "no resources";
  EXPECT_TRUE(mentions(settings.load(noResources, {}, {}), "missing " + (noResources / "settings.json").string()));
}

TEST(SettingsTable, ALoadStartsAgainFromTheDefaults) {
  Settings settings;
  settings.set("serverDomain", "left.example");
  ASSERT_TRUE(settings.load(kResources, {}, {"simulatorAppleGivenName=Ruth"}).empty());
  // The object now carries a value from set and one from an override. A load with neither has to
  // drop both, or values from an earlier load would leak into the next.
  ASSERT_TRUE(settings.load(kResources, {}, {}).empty());
  EXPECT_EQ(settings.text("simulatorAppleGivenName"), "Sample");
  EXPECT_NE(settings.text("serverDomain"), "left.example");
}

}  // namespace
