// Which identifier the device plays as: a reinstall (an empty data folder) on the same
// machine is the same device, an identifier kept by an earlier version stays, and
// --device-id wins over both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "runtime/core/files.h"
#include "runtime/platform/device.h"
#include "runtime/runtime.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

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
  EXPECT_EQ(rt::readWholeFile("/etc/machine-id").value().find(id.substr(0, 8)), std::string::npos)
      << "the machine's own id shows through";
}

TEST(DeviceIdentity, AnIdentifierKeptByAnEarlierVersionStaysAndTheFlagWins) {
  TempFolder documents;
  const std::string kept = "0A1B2C3D-0000-4000-8000-00000000ABCD";
  ASSERT_EQ(rt::writeWholeFileAtomic(documents.path() / ".device-id", kept), "");
  EXPECT_EQ(deviceIdIn(documents.path()), kept);
  EXPECT_EQ(deviceIdIn(documents.path(), "given-on-the-command-line"), "given-on-the-command-line");
}

// A FIFO where a saved file or the identifier should be must not hold the start for ever.
TEST(DeviceIdentity, FifosInPlaceOfFilesAreNotWaitedFor) {
  TempFolder documents;
  for (const char* name : {".device-id", "settings.json"}) {
    ASSERT_EQ(::mkfifo((documents.path() / name).c_str(), 0600), 0);
  }
  EXPECT_FALSE(rt::readWholeFile(documents.path() / "settings.json"));
  EXPECT_EQ(deviceIdIn(documents.path(), "").size(), 36u);  // returns, with an identifier
}

}  // namespace
}  // namespace tessaly::testing
