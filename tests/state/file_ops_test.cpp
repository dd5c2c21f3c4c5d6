/*
 * Writes small files into a resources folder and a documents folder, then loads, saves, probes and
 * copies them by name, checking both the answer and what is on disk afterwards. Resources can be
 * read but refuse to be written, while documents take both. A refused or failed call answers with
 * a value and not an exception, so the tests read the target again to see that nothing was
 * written. SavedStateTest supplies the folders and the readDoc and writeDoc helpers.
 */
#include "state/file_ops.h"

#include "state/state_fixture.h"

namespace tessaly::testing {
namespace {

using rt::Folder;

class FileOpsTest : public SavedStateTest {
 protected:
  void SetUp() override {
    SavedStateTest::SetUp();
    write(resources_.path() / "images/picture.txt", "picture bytes");
    write(resources_.path() / "empty.txt", "");
  }
};

TEST_F(FileOpsTest, LoadFileReadsEitherFolderAndRefusesNamesThatLeaveIt) {
  writeDoc("notes.txt", "mine");
  EXPECT_EQ(loadFile({.filename = "notes.txt"}), "mine");
  // The override goes between the folder and the name and brings its own slash: "images/" and
  // "picture.txt" give images/picture.txt.
  EXPECT_EQ(loadFile({.filename = "picture.txt", .directory = Folder::Resources, .override = "images/"}),
            "picture bytes");
  EXPECT_EQ(loadFile({.filename = "missing.txt"}), std::nullopt);
  // A refused name answers the same nullopt as a missing file, so a caller cannot tell the two
  // apart.
  EXPECT_EQ(loadFile({.filename = "../x", .directory = Folder::Resources, .override = "images/"}), std::nullopt);
  EXPECT_EQ(loadFile({.filename = "passwd", .override = "/etc/"}), std::nullopt);
}

TEST_F(FileOpsTest, SaveFileWritesDocumentsOnly) {
  // Nothing here makes the folder "a" beforehand, so the save has to create it.
  EXPECT_TRUE(saveFile({.filename = "a/b.txt", .contents = "x"}));
  EXPECT_EQ(readDoc("a/b.txt"), "x");
  EXPECT_TRUE(saveFile({.filename = "a/b.txt", .contents = "y"}));
  EXPECT_EQ(readDoc("a/b.txt"), "y");
  EXPECT_FALSE(saveFile({.filename = "../outside.txt", .contents = "x"}));
  EXPECT_FALSE(std::filesystem::exists(documents_.path().parent_path() / "outside.txt"));
  EXPECT_FALSE(saveFile({.filename = "new.txt", .directory = Folder::Resources, .contents = "x"}));
  EXPECT_FALSE(std::filesystem::exists(resources_.path() / "new.txt"));
}

TEST_F(FileOpsTest, IsFileLocalTellsWhetherTheFileCanBeOpened) {
  writeDoc("there.jpg", "x");
  std::filesystem::create_directory(doc("folder"));
  EXPECT_TRUE(isFileLocal("there.jpg", Folder::Documents));
  EXPECT_FALSE(isFileLocal("missing.jpg", Folder::Documents));
  // A folder exists under that name but is no file, so a plain existence check would answer
  // wrongly.
  EXPECT_FALSE(isFileLocal("folder", Folder::Documents));
  EXPECT_FALSE(isFileLocal("there.jpg", Folder::Resources));
}

TEST_F(FileOpsTest, CopyFileAnswersWhatHappened) {
  EXPECT_EQ(copyFile("missing", Folder::Resources, "t", Folder::Documents, true), CopyResult::NoSource);
  EXPECT_EQ(readDoc("t"), "<missing>");

  // The last argument allows overwriting. It matters when the target exists: here there is none,
  // so false still copies.
  EXPECT_EQ(copyFile("images/picture.txt", Folder::Resources, "t", Folder::Documents, false), CopyResult::Copied);
  EXPECT_EQ(readDoc("t"), "picture bytes");

  writeDoc("t", "older");
  EXPECT_EQ(copyFile("images/picture.txt", Folder::Resources, "t", Folder::Documents, false), CopyResult::AlreadyThere);
  EXPECT_EQ(readDoc("t"), "older") << "left unchanged";
  EXPECT_EQ(copyFile("images/picture.txt", Folder::Resources, "t", Folder::Documents, true), CopyResult::Copied);
  EXPECT_EQ(readDoc("t"), "picture bytes");

  // An empty source is a file like any other and must not be taken for NoSource.
  EXPECT_EQ(copyFile("empty.txt", Folder::Resources, "e", Folder::Documents, true), CopyResult::Copied);
  EXPECT_EQ(readDoc("e"), "");
  EXPECT_EQ(copyFile("t", Folder::Documents, "t2", Folder::Documents, false), CopyResult::Copied);

  EXPECT_EQ(copyFile("images/picture.txt", Folder::Resources, "../t", Folder::Documents, true), CopyResult::Failed);
  EXPECT_EQ(copyFile("t", Folder::Documents, "copy.txt", Folder::Resources, true), CopyResult::Failed);
  // The copy is written to the target's name plus ".tmp" first, so a folder standing there makes
  // it fail.
  std::filesystem::create_directory(doc("blocked.tmp"));
  EXPECT_EQ(copyFile("t", Folder::Documents, "blocked", Folder::Documents, true), CopyResult::Failed);
}

TEST_F(FileOpsTest, SharePictureLandsInTheDocumentsUnderItsPlainName) {
  EXPECT_EQ(copySharePicture(), CopyResult::NoSource);
  // The length 11 is given because the picture holds a zero byte: without it the string would end
  // after the first 6 bytes and the copy would not be tested past the zero.
  write(resources_.path() / "images/tessalyad.jpg.txt", std::string("\xff\xd8jpeg\0data", 11));
  writeDoc("tessalyad.jpg", "an earlier copy");
  EXPECT_EQ(copySharePicture(), CopyResult::Copied);
  EXPECT_EQ(readDoc("tessalyad.jpg"), std::string("\xff\xd8jpeg\0data", 11));
}

}  // namespace
}  // namespace tessaly::testing
