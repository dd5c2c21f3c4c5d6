// The documents folder holds the player's names and e-mail: only its owner may enter it or read
// what it holds, and no file planted in it can send a write anywhere else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "runtime/core/files.h"
#include "runtime/runtime.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link would report itself and not its target. The mask 07777 keeps the sticky
// bit along with the permissions, which the comparison with 01777 needs.
mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The runtime is built and destroyed here without running anything, so whatever the tests find in
// the folder was done by its start or its end.
void startRuntimeOn(const fs::path& documents) {
  rt::RuntimeOptions options;
  options.headless = true;
  options.resources = TESSALY_TEST_RESOURCES;
  options.documents = documents;
  rt::Runtime runtime(options);
}

TEST(DocumentsFolder, ANewFolderAndItsFilesAreTheOwnersAlone) {
  TempFolder root;
  // Neither level exists yet, so the start has to create both.
  const fs::path documents = root.path() / "data" / "tessaly";
  startRuntimeOn(documents);
  EXPECT_EQ(modeOf(documents), 0700u);
  EXPECT_EQ(modeOf(documents / ".device-id"), 0600u);
  ASSERT_EQ(rt::writeWholeFileAtomic(documents / "game.json", "{}"), "");
  EXPECT_EQ(modeOf(documents / "game.json"), 0600u);
  ASSERT_EQ(rt::writeWholeFileAtomic(documents / "photos" / "me.jpg", "jpeg"), "");
  EXPECT_EQ(modeOf(documents / "photos"), 0700u);
  EXPECT_EQ(modeOf(documents / "photos" / "me.jpg"), 0600u);
  ASSERT_EQ(rt::appendToFileDurably(documents / "verse-reports.json", "\"1:1:1\"\n"), "");
  EXPECT_EQ(modeOf(documents / "verse-reports.json"), 0600u);
}

TEST(DocumentsFolder, AnEarlierFolderOpenToAllIsClosedAtTheStart) {
  TempFolder documents, elsewhere;
  std::ofstream(documents.path() / "game.json") << "{}";
  fs::create_directories(documents.path() / "photos" / "deeper");
  std::ofstream(elsewhere.path() / "theirs") << "not the game's";
  fs::create_symlink(elsewhere.path() / "theirs", documents.path() / "link");
  // Modes are set outright because those given at creation depend on the umask. The link is left
  // out: chmod follows links and would change its target.
  for (const auto& path : {documents.path(), documents.path() / "photos", documents.path() / "photos" / "deeper"}) {
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  }
  for (const auto& path : {documents.path() / "game.json", elsewhere.path() / "theirs"}) {
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  }

  startRuntimeOn(documents.path());
  EXPECT_EQ(modeOf(documents.path()), 0700u);
  EXPECT_EQ(modeOf(documents.path() / "game.json"), 0600u);
  EXPECT_EQ(modeOf(documents.path() / "photos"), 0700u);
  // Only the folder itself and what lies directly in it are closed; a folder two levels down keeps
  // its mode.
  EXPECT_EQ(modeOf(documents.path() / "photos" / "deeper"), 0755u) << "deeper is not the game's to change";
  EXPECT_EQ(modeOf(elsewhere.path() / "theirs"), 0644u) << "a link is not followed";
}

// --documents /tmp must not close /tmp, nor what others keep in it.
TEST(DocumentsFolder, ASharedFolderWithTheStickyBitAndTheOthersFilesInItAreLeftAsTheyAre) {
  TempFolder shared;
  // The test's own user creates this file, so it is the sticky bit of the folder, not a different
  // owner, that must keep its mode from changing.
  std::ofstream(shared.path() / "someone-elses") << "not the game's";
  ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
  ASSERT_EQ(::chmod((shared.path() / "someone-elses").c_str(), 0644), 0);

  startRuntimeOn(shared.path());
  EXPECT_EQ(modeOf(shared.path()), 01777u);
  EXPECT_EQ(modeOf(shared.path() / "someone-elses"), 0644u);
  EXPECT_EQ(modeOf(shared.path() / ".device-id"), 0600u) << "the game's own files are still its own";
}

// Each writer, with a symbolic link planted where it writes first.
struct PlantedLink {
  const char* planted;  // the link's name in the documents folder
  std::function<std::string(const fs::path& documents)> write;
};

TEST(DocumentsFolder, NoWriterFollowsALinkPlantedInTheFolder) {
  // The atomic writers first write to a name ending in .tmp, so the link is planted there; the
  // appending one opens the file under its final name.
  const PlantedLink cases[] = {
      {"game.json.tmp", [](const fs::path& d) { return rt::writeWholeFileAtomic(d / "game.json", "{}"); }},
      {"device-secret.tmp", [](const fs::path& d) { return rt::writePrivateFileAtomic(d / "device-secret", "s"); }},
      {"verse-reports.json",
       [](const fs::path& d) { return rt::appendToFileDurably(d / "verse-reports.json", "\"1:1:1\"\n"); }},
  };
  for (const PlantedLink& c : cases) {
    TempFolder documents, elsewhere;
    const fs::path victim = elsewhere.path() / "victim";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // any writer runs.
    std::ofstream(victim) << "untouched";
    fs::create_symlink(victim, documents.path() / c.planted);
    // The result is not looked at: a writer may fail or put a file in the link's place, as long as
    // the target keeps its text.
    c.write(documents.path());
    EXPECT_EQ(rt::readWholeFile(victim), "untouched") << c.planted;
  }
}

}  // namespace
}  // namespace tessaly::testing
