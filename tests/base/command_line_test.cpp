/*
 * Calls the parser directly, with no runtime started. It returns an optional and writes its
 * complaint to a string passed by reference, so a good line is judged by the fields it fills and a
 * bad one by an empty result with the exact message.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, HeadlessScriptRun) {
  std::string error;
  auto o = tessaly::parseCommandLine({"--headless", "--size", "1080x1920", "--documents", "/tmp/d", "--script", "s.txt",
                                      "--set", "serverDomain=x.org", "--device-id", "second-phone"},
                                     error);
  // Fatal, because the lines below dereference the result.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->runtime.headless);
  EXPECT_EQ(o->runtime.width, 1080);
  EXPECT_EQ(o->runtime.height, 1920);
  EXPECT_EQ(o->runtime.documents, "/tmp/d");
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->settingOverrides, std::vector<std::string>{"serverDomain=x.org"});
  EXPECT_EQ(o->runtime.deviceID, "second-phone");
  // No argument names the resources, so this has to come from a default.
  EXPECT_FALSE(o->runtime.resources.empty());
}

TEST(CommandLine, BadArgumentsSayWhat) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // "540" lacks the x, while "10x10" is well formed but below 64; both get the same message.
  const Case cases[] = {
      {{"--size", "540"}, "--size wants WIDTHxHEIGHT (64..8192), got \"540\""},
      {{"--size", "10x10"}, "--size wants WIDTHxHEIGHT (64..8192), got \"10x10\""},
      {{"--documents"}, "--documents needs a value"},
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--script", "s.txt"}, "--script runs only with --headless"},
      {{"--seed", "x"}, "--seed wants a whole number, got \"x\""},
      {{"--fly"}, "unknown argument \"--fly\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(tessaly::parseCommandLine(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
