/*
 * Runs the move of saves from the earlier folder to the present one on real files in a temporary
 * home. Each test builds both places, calls moveEarlierSaveFolder and reads the files back, so the
 * result is judged by what is on disk as well as by `moved` and `problem`. The two top folders
 * differ only in letter case, so the tests need a file system that tells them apart.
 */
#include "base/save_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/core/files.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using tessaly::testing::TempFolder;

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The stream is a temporary and closes at the end of the statement, so the text is on file
  // before the next step reads or moves it.
  std::ofstream(file) << text;
}

// A file that is not there reads as "<missing>", so a comparison fails with a clear text.
std::string read(const fs::path& file) { return rt::readWholeFile(file).value_or("<missing>"); }

TEST(SaveFolder, EarlierSavesMoveOnceWithEverything) {
  TempFolder home;
  const fs::path earlier = tessaly::earlierSaveFolder(home.path());
  const fs::path now = home.path() / "tessaly";
  EXPECT_EQ(earlier, home.path() / "Tessaly" / "Tessaly");
  // A plain file, one in a subfolder and a hidden one, since a move could easily miss the last
  // two.
  write(earlier / "game.json", "{\"lives\": 4}");
  write(earlier / "progress" / "books.json", "[1]");
  write(earlier / ".device-id", "abc");

  const auto first = tessaly::moveEarlierSaveFolder(earlier, now);
  EXPECT_TRUE(first.moved) << first.problem;
  EXPECT_EQ(read(now / "game.json"), "{\"lives\": 4}");
  EXPECT_EQ(read(now / "progress" / "books.json"), "[1]");
  EXPECT_EQ(read(now / ".device-id"), "abc");
  EXPECT_FALSE(fs::exists(home.path() / "Tessaly")) << "the doubled folder is gone once empty";

  // The next start finds nothing to move and leaves the saves alone.
  const auto second = tessaly::moveEarlierSaveFolder(earlier, now);
  EXPECT_FALSE(second.moved);
  EXPECT_TRUE(second.problem.empty());
  EXPECT_EQ(read(now / "game.json"), "{\"lives\": 4}");
}

TEST(SaveFolder, NothingIsLostWhenBothPlacesHoldSaves) {
  struct Case {
    const char* what;
    bool newHoldsSaves;
    bool newIsEmptyFolder;
    bool moves;
  };
  // A new folder that exists but is empty must not block the move; only one with saves in it does.
  const Case cases[] = {
      {"no new folder yet", false, false, true},
      {"an empty new folder", false, true, true},
      {"saves in both places", true, false, false},
  };
  for (const auto& c : cases) {
    TempFolder home;
    const fs::path earlier = tessaly::earlierSaveFolder(home.path());
    const fs::path now = home.path() / "tessaly";
    // The contents differ, so reading game.json afterwards tells which of the two saves is there.
    write(earlier / "game.json", "old");
    if (c.newHoldsSaves) write(now / "game.json", "new");
    if (c.newIsEmptyFolder) fs::create_directories(now);
    const auto move = tessaly::moveEarlierSaveFolder(earlier, now);
    EXPECT_EQ(move.moved, c.moves) << c.what;
    EXPECT_EQ(read(now / "game.json"), c.moves ? "old" : "new") << c.what;
    if (!c.moves) {
      EXPECT_EQ(read(earlier / "game.json"), "old") << c.what << ": the earlier saves stay where they were";
      // A refused move gives a reason, unlike a start with nothing to move, where `problem` stays
      // empty.
      EXPECT_FALSE(move.problem.empty()) << c.what;
    }
  }
}

TEST(SaveFolder, AnEmptyOrMissingEarlierFolderMovesNothing) {
  TempFolder home;
  const fs::path earlier = tessaly::earlierSaveFolder(home.path());
  // The earlier folder does not exist yet here; the second call finds it present but empty.
  EXPECT_FALSE(tessaly::moveEarlierSaveFolder(earlier, home.path() / "tessaly").moved);
  fs::create_directories(earlier);
  EXPECT_FALSE(tessaly::moveEarlierSaveFolder(earlier, home.path() / "tessaly").moved);
  // Neither call may leave an empty new folder behind.
  EXPECT_FALSE(fs::exists(home.path() / "tessaly"));
}

}  // namespace
