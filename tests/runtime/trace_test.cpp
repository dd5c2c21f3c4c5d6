/*
 * Checks the runtime's trace, a list of records with a kind, a detail and a time. The first tests
 * fill a local Trace by hand, and the last one goes through the free function rt::trace, which
 * writes to the running app's own trace.
 */
#include "runtime/core/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using Details = std::vector<std::string>;

TEST(Trace, CountsAndListsByKindInOrder) {
  rt::Trace trace;
  trace.record("screen", "splashScreen", 1);
  trace.record("accessDB", "getDB_id", 2);
  trace.record("screen", "adScreen", 2003);
  trace.record("screen", "adScreen", 4000);
  EXPECT_EQ(trace.details("screen"), (Details{"splashScreen", "adScreen", "adScreen"}));
  EXPECT_EQ(trace.count("screen", "adScreen"), 2);
  EXPECT_EQ(trace.count("screen", "getDB_id"), 0);  // the kind counts as well as the detail
  EXPECT_TRUE(trace.details("page").empty());
  EXPECT_EQ(trace.entries()[2].at, 2003);
}

TEST(Trace, KeepsTheNewestEntriesOnly) {
  rt::Trace trace;
  // Writes "0" up to kLimit + 1, two more than fit, so "0" and "1" drop out and "2" is the oldest
  // left.
  for (std::size_t i = 0; i < rt::Trace::kLimit + 2; ++i) trace.record("page", std::to_string(i), 0);
  ASSERT_EQ(trace.entries().size(), rt::Trace::kLimit);
  EXPECT_EQ(trace.entries().front().detail, "2");
  EXPECT_EQ(trace.entries().back().detail, std::to_string(rt::Trace::kLimit + 1));
}

class TraceOfTheRuntime : public tessaly::testing::HeadlessTest {};

TEST_F(TraceOfTheRuntime, RecordsAtTheLoopsTime) {
  advance(250);
  // No time is passed here: the entry takes the loop's, 250 after the advance above.
  rt::trace("page", "3");
  ASSERT_EQ(app().trace().entries().size(), 1u);
  EXPECT_EQ(app().trace().entries()[0].at, 250);
  EXPECT_EQ(traced("page", "3"), 1);
}

}  // namespace
