/*
 * Feeds argument lists to parseCommandLine and reads back a result that holds either parsed
 * options or the text and exit code to end with. A good list fills options. A request such as the
 * help leaves options empty, with exit code 0 and its text in out, while a bad list leaves them
 * empty with exit code 2 and its text in err. The last test changes environment variables of the
 * whole process, because the default folders are worked out from them.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/settings.h"
#include "program_info.h"

namespace {

using tessaly::parseCommandLine;

TEST(CommandLine, HeadlessScriptRun) {
  const auto line =
      parseCommandLine({"--headless", "--size", "1080x1920", "--documents", "/tmp/d", "--script", "s.txt", "--set",
                        "serverDomain=x.org", "--set", "appStoreID=7", "--device-id", "second-phone"});
  // Has to be an ASSERT: the next line dereferences options, which is empty when parsing fails.
  ASSERT_TRUE(line.options) << line.err;
  const auto& o = *line.options;
  EXPECT_TRUE(o.runtime.headless);
  EXPECT_TRUE(o.sizeGiven);
  EXPECT_EQ(o.runtime.width, 1080);
  EXPECT_EQ(o.runtime.height, 1920);
  EXPECT_EQ(o.runtime.documents, "/tmp/d");
  EXPECT_EQ(o.script, "s.txt");
  // A repeated --set adds to the list in the order given. The KEY=VALUE strings stay whole here,
  // to be split when the settings are loaded.
  EXPECT_EQ(o.settingOverrides, (std::vector<std::string>{"serverDomain=x.org", "appStoreID=7"}));
  EXPECT_EQ(o.runtime.deviceID, "second-phone");
  // No --resources was passed, so the parser has to fill in a folder by itself.
  EXPECT_FALSE(o.runtime.resources.empty());
  EXPECT_TRUE(o.userSettings.empty()) << "a headless check reads no player's settings unless asked";
}

TEST(CommandLine, HelpAndVersionAnswerOnStdoutAndEnd) {
  const auto help = parseCommandLine({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.err.empty());
  for (const char* flag : {"--help", "--version", "--size", "--documents", "--resources", "--settings", "--set",
                           "--list-settings", "--headless", "--script", "--simulator", "--automation",
                           "--test-all-verses", "--top-inset", "--seed", "--device-id", "--open"}) {
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag << " is missing from the help";
  }
  // The man page is made from this help, so both list the keys the game answers to.
  for (const char* key : {"Tab", "Shift+Tab", "Enter", "Space", "Escape", "Left", "Right", "Up", "Down", "Page Up",
                          "Page Down", "mouse wheel", "Backspace", "1 ... 9", "a ... z", "F1", "F4"}) {
    EXPECT_NE(help.out.find(key), std::string::npos) << key << " is missing from the help";
  }
  const auto settings = parseCommandLine({"--list-settings"});
  EXPECT_FALSE(settings.options);
  EXPECT_EQ(settings.exitCode, 0);
  EXPECT_EQ(settings.out, tessaly::settingsList());
  const auto version = parseCommandLine({"--version"});
  EXPECT_FALSE(version.options);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, tessaly::program::versionText("tessaly") + "\n");
  // The comparison above would still hold if versionText dropped one of its parts, so each part is
  // looked for in the text as well.
  for (auto part : {tessaly::program::kVersion, tessaly::program::kBuildNumber, tessaly::program::kDisplayName}) {
    EXPECT_NE(version.out.find(part), std::string::npos) << part;
  }
}

TEST(CommandLine, BadArgumentsSayWhatWithTheUsageAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Each error is a piece of the expected message, not the whole of it. "540" fails for want of a
  // height, while "10x10" has the right form but lies below the minimum of 64. Names and kinds
  // given to --set are checked during parsing, so a misspelt key ends the run here.
  const Case cases[] = {
      {{"--size", "540"}, "wants WIDTHxHEIGHT (64..8192), got \"540\""},
      {{"--size", "10x10"}, "wants WIDTHxHEIGHT (64..8192), got \"10x10\""},
      {{"--documents"}, "--documents"},
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--script", "s.txt"}, "--script requires --headless"},
      {{"--seed", "x"}, "--seed"},
      {{"--top-inset", "-3"}, "--top-inset"},
      {{"--fly"}, "--fly"},
      {{"extra"}, "extra"},
      {{"--set", "serverDomian=x"}, "unknown setting \"serverDomian\""},
      {{"--set", "checksumMultiplier=seven"}, "the setting checksumMultiplier wants a whole number, got \"seven\""},
      {{"--set", "serverDomain"}, "--set needs KEY=VALUE"},
      {{"--settings", "/nonexistent/settings.json"}, "--settings: File does not exist: /nonexistent/settings.json"},
  };
  for (const auto& c : cases) {
    const auto line = parseCommandLine(c.args);
    EXPECT_FALSE(line.options) << c.error;
    EXPECT_EQ(line.exitCode, 2) << c.error;
    EXPECT_TRUE(line.out.empty());
    EXPECT_NE(line.err.find(c.error), std::string::npos) << line.err;
    EXPECT_NE(line.err.find("Usage: tessaly"), std::string::npos) << line.err;
  }
}

// The folders of a player who gives none, by the XDG rules.
TEST(CommandLine, DefaultFoldersFollowTheXdgRules) {
  const char* home = std::getenv("HOME");
  // Copied into a string at once, since the setenv calls below may invalidate the pointer getenv
  // returned.
  const std::string keptHome = home ? home : "";
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/data", 1);
  ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  const auto line = parseCommandLine({});
  EXPECT_EQ(tessaly::defaultDocumentsFolder(), "/data/tessaly");
  ASSERT_TRUE(line.options);
  EXPECT_EQ(line.options->runtime.documents, "/data/tessaly");
  // XDG_CONFIG_HOME is set but relative, so it is passed over and the path is built from HOME and
  // .config.
  EXPECT_EQ(line.options->userSettings, "/home/player/.config/tessaly/settings.json");
  EXPECT_FALSE(line.options->sizeGiven);
  ::unsetenv("XDG_DATA_HOME");
  // The same call gave /data/tessaly above, so the environment is read again on each call and not
  // remembered.
  EXPECT_EQ(tessaly::defaultDocumentsFolder(), "/home/player/.local/share/tessaly");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
