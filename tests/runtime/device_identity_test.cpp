// Which identifier the device plays as: a reinstall (an empty data folder) on the same
// machine is the same device, an identifier kept by an earlier version stays, and
// --device-id wins over both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "runtime/core/files.h"
#include "runtime/platform/device.h"
#include "runtime/runtime.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

// Starts a whole headless runtime on a data folder, reads the identifier it settled on and shuts
// it down again on return. A second call with the same folder therefore acts as a restart, and a
// call with a new folder as a fresh install. The tests plant something at ".device-id" first, then
// compare the identifier returned, the content of that file afterwards and whatever was put aside
// next to it.
std::string deviceIdIn(const std::filesystem::path& documents, const std::string& given = {}) {
  rt::RuntimeOptions options;
  options.headless = true;
  options.resources = TESSALY_TEST_RESOURCES;
  options.documents = documents;
  options.deviceID = given;
  rt::Runtime runtime(options);
  return runtime.device().details().deviceID;
}

TEST(DeviceIdentity, AWipedDataFolderOnTheSameMachineIsTheSameDevice) {
  if (!std::filesystem::exists("/etc/machine-id")) GTEST_SKIP() << "this machine has no machine id";
  TempFolder first, reinstalled;
  const std::string id = deviceIdIn(first.path());
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(deviceIdIn(reinstalled.path()), id);
  // Eight characters stop just short of the first dash, at index 8. The machine's id is written
  // without dashes, so a longer piece could not be found in it whatever the two had in common.
  EXPECT_EQ(rt::readWholeFile("/etc/machine-id").value().find(id.substr(0, 8)), std::string::npos)
      << "the machine's own id shows through";
}

TEST(DeviceIdentity, AnIdentifierKeptByAnEarlierVersionStaysAndTheFlagWins) {
  TempFolder documents;
  const std::string kept = "0A1B2C3D-0000-4000-8000-00000000ABCD";
  ASSERT_EQ(rt::writeWholeFileAtomic(documents.path() / ".device-id", kept), "");
  EXPECT_EQ(deviceIdIn(documents.path()), kept);
  // The file planted above is still there, and the given text lacks the 36-character shape, yet it
  // comes back unchanged.
  EXPECT_EQ(deviceIdIn(documents.path(), "given-on-the-command-line"), "given-on-the-command-line");
}

bool looksLikeAnId(const std::string& id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // Dashes at these indexes split the 36 characters into groups of 8, 4, 4, 4 and 12.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast matters because std::isxdigit is undefined for negative values, which a plain char
    // such as '\xFF' can be.
    if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

// Matches by the start of the name alone and takes folders as well as files, since a folder can be
// put aside too.
std::vector<std::filesystem::path> keptIds(const std::filesystem::path& documents) {
  std::vector<std::filesystem::path> kept;
  for (const auto& e : std::filesystem::directory_iterator(documents)) {
    if (e.path().filename().string().starts_with(".device-id.unreadable-")) kept.push_back(e.path());
  }
  return kept;
}

TEST(DeviceIdentity, AnIdentifierOfItsOwnShapeIsReadWithOrWithoutALineBreak) {
  for (const std::string& text :
       {std::string("0A1B2C3D-0000-4000-8000-00000000ABCD\n"), std::string("0a1b2c3d-0000-4000-8000-00000000abcd")}) {
    TempFolder documents;
    ASSERT_EQ(rt::writeWholeFileAtomic(documents.path() / ".device-id", text), "");
    // The first text is 37 characters long, so the cut drops its line break; the second is
    // compared whole. Letter case must survive as written.
    EXPECT_EQ(deviceIdIn(documents.path()), text.substr(0, 36));
    EXPECT_TRUE(keptIds(documents.path()).empty());
  }
}

// What is not an identifier is never taken as one, nor lost: it is kept beside the new one.
TEST(DeviceIdentity, AFileThatHoldsNoIdentifierIsKeptAsideForANewOne) {
  // Length and characters both count: three cases are 36 long with wrong characters, one starts
  // with a proper identifier but goes on after it, and one is too short.
  const std::string cases[] = {
      std::string(36, '\0'),
      std::string(36, '\xFF'),
      "0A1B2C3D-0000-4000-8000-00000000ABCD and more",
      "0A1B2C3D_0000_4000_8000_00000000ABCD",
      "short",
  };
  for (const std::string& text : cases) {
    TempFolder documents;
    ASSERT_EQ(rt::writeWholeFileAtomic(documents.path() / ".device-id", text), "");
    const std::string id = deviceIdIn(documents.path());
    EXPECT_TRUE(looksLikeAnId(id)) << ::testing::PrintToString(id);
    EXPECT_EQ(rt::readWholeFile(documents.path() / ".device-id"), id);
    const auto kept = keptIds(documents.path());
    ASSERT_EQ(kept.size(), 1u) << ::testing::PrintToString(text);
    EXPECT_EQ(rt::readWholeFile(kept[0]), text);
    // The file now holds the new identifier, so this start must read it back and not make another.
    EXPECT_EQ(deviceIdIn(documents.path()), id) << "the next start is the same device";
  }
}

TEST(DeviceIdentity, AnIdentifierThatCannotBeReadIsKeptAside) {
  TempFolder documents;
  // A folder with something in it can be neither read as a file nor replaced by renaming a file
  // over it, so it has to be moved away whole.
  std::filesystem::create_directories(documents.path() / ".device-id" / "inside");
  const std::string id = deviceIdIn(documents.path());
  EXPECT_TRUE(looksLikeAnId(id));
  EXPECT_EQ(rt::readWholeFile(documents.path() / ".device-id"), id);
  const auto kept = keptIds(documents.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(kept[0] / "inside"));
}

// A FIFO where a saved file or the identifier should be must not hold the start for ever.
TEST(DeviceIdentity, FifosInPlaceOfFilesAreNotWaitedFor) {
  TempFolder documents;
  for (const char* name : {".device-id", "settings.json"}) {
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test, not fail it.
    ASSERT_EQ(::mkfifo((documents.path() / name).c_str(), 0600), 0);
  }
  EXPECT_FALSE(rt::readWholeFile(documents.path() / "settings.json"));
  EXPECT_EQ(deviceIdIn(documents.path(), "").size(), 36u);  // returns, with an identifier
}

}  // namespace
}  // namespace tessaly::testing
