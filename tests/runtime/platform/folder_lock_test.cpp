// One copy per save folder: the lock is the system's, so two locks on one folder meet even in
// one process (each open of the lock file is a holder of its own), and a holder that goes lets go.
#include "runtime/platform/folder_lock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "support/headless.h"

namespace {

using rt::FolderLock;
using State = FolderLock::State;

TEST(FolderLock, ASecondCopyFindsTheFolderHeldUntilTheFirstGoes) {
  tessaly::testing::TempFolder temp;
  const auto folder = temp.path() / "saves";  // made by the lock
  auto first = std::make_unique<FolderLock>(folder);
  ASSERT_EQ(first->state(), State::Held) << first->problem();
  {
    const FolderLock second(folder);
    EXPECT_EQ(second.state(), State::HeldElsewhere);
  }
  EXPECT_EQ(FolderLock(folder).state(), State::HeldElsewhere) << "a copy that found it held took nothing away";
  const FolderLock elsewhere(temp.path() / "other saves");
  EXPECT_EQ(elsewhere.state(), State::Held) << "copies on folders of their own run side by side";
  first.reset();
  EXPECT_EQ(FolderLock(folder).state(), State::Held);
  EXPECT_TRUE(std::filesystem::exists(folder / ".lock")) << "the lock file stays for the next copy";
}

TEST(FolderLock, TheHolderHearsEachRequestToComeForwardOnce) {
  tessaly::testing::TempFolder temp;
  auto holder = std::make_unique<FolderLock>(temp.path());
  ASSERT_EQ(holder->state(), State::Held);
  EXPECT_FALSE(holder->comeForwardAsked());
  const FolderLock second(temp.path());
  EXPECT_FALSE(holder->askHolderToComeForward()) << "only a copy that found the folder held asks";
  ASSERT_TRUE(second.askHolderToComeForward());
  EXPECT_FALSE(second.comeForwardAsked()) << "the request is for the holder";
  EXPECT_TRUE(holder->comeForwardAsked());
  EXPECT_FALSE(holder->comeForwardAsked());
  // A request left for a holder that has gone is not passed on to the next one.
  ASSERT_TRUE(second.askHolderToComeForward());
  holder.reset();
  const FolderLock next(temp.path());
  ASSERT_EQ(next.state(), State::Held);
  EXPECT_FALSE(next.comeForwardAsked());
}

TEST(FolderLock, AFolderThatCannotBeMadeIsUnavailableAndSaysWhy) {
  tessaly::testing::TempFolder temp;
  { std::ofstream(temp.path() / "a file") << "not a folder"; }
  const FolderLock lock(temp.path() / "a file" / "saves");
  EXPECT_EQ(lock.state(), State::Unavailable);
  EXPECT_NE(lock.problem().find(".lock"), std::string::npos) << lock.problem();
  EXPECT_FALSE(lock.comeForwardAsked());
  EXPECT_FALSE(lock.askHolderToComeForward());
}

}  // namespace
