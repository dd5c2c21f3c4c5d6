// Libraries opened at their first use: one that is there gives its functions, and one that is
// not (or lacks a function) says why rather than stopping the program.
#include "runtime/platform/lazy_library.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(LazyLibrary, FindsFunctionsInTheLibraryAndItsDependencies) {
  LazyLibrary secret("libsecret-1.so.0");
  void (*lookup)() = nullptr;
  unsigned (*strHash)(const void*) = nullptr;  // GLib's, reached through libsecret
  ASSERT_TRUE(secret.find("secret_password_lookupv_sync", lookup)) << secret.problem();
  ASSERT_TRUE(secret.find("g_str_hash", strHash)) << secret.problem();
  EXPECT_EQ(strHash("a"), strHash("a"));
  EXPECT_EQ(secret.problem(), "");
}

TEST(LazyLibrary, AMissingLibraryOrFunctionIsNamedInTheProblem) {
  struct Case {
    const char* file;
    const char* function;
    const char* told;
  };
  for (const Case& c : {Case{"libtessaly-not-installed.so.1", "anything", "cannot open libtessaly-not-installed.so.1"},
                        Case{"libsecret-1.so.0", "secret_no_such_function", "has no secret_no_such_function"}}) {
    LazyLibrary library(c.file);
    void (*into)() = reinterpret_cast<void (*)()>(1);
    EXPECT_FALSE(library.find(c.function, into)) << c.file;
    EXPECT_EQ(into, nullptr);
    EXPECT_NE(library.problem().find(c.told), std::string::npos) << library.problem();
  }
}

}  // namespace
}  // namespace rt
