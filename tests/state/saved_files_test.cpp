/*
 * Checks how game.json, progress.json and counters.json are loaded, repaired and written,
 * including after damage, failed writes and interrupted saves. The verse list in progress.json
 * decides: counters that disagree with it are recounted. Tests prepare documents, run start(),
 * then compare G, P and C in memory with what is on disk. Failures are provoked with folders
 * standing where a file is expected, or with a process-wide limit on file size.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/loop.h"
#include "state/records_state.h"
#include "state/state_fixture.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

json zeros() { return json(std::vector<int>(66, 0)); }

// The file's array counts from 0 while book numbers count from 1, so book 43 sits at index 42. The
// book must be 1 to 66: 67 would lengthen the array instead of failing.
json countersWith(int book, int count) {
  json c = zeros();
  c[book - 1] = count;
  return c;
}

json tenVersesOfJohn() {
  json list = json::array();
  for (int v = 1; v <= 10; ++v) list.push_back("43:3:" + std::to_string(v));
  return list;
}

class SavedFilesTest : public SavedStateTest {};

TEST_F(SavedFilesTest, FirstStartCreatesAnEmptyListAnd66Zeros) {
  start();
  EXPECT_EQ(readDoc("progress.json"), "[]");
  EXPECT_EQ(jsonDoc("counters.json"), zeros());
  EXPECT_TRUE(P.empty());
  EXPECT_EQ(recordsState.countedVerses, 0);
}

TEST_F(SavedFilesTest, ProgressAndCountersReadBack) {
  writeDoc("progress.json", tenVersesOfJohn().dump());
  writeDoc("counters.json", countersWith(43, 10).dump());
  start();
  EXPECT_EQ(P.size(), 10u);
  EXPECT_EQ(P.entries().front(), "43:3:1");
  EXPECT_TRUE(P.contains("43:3:10"));
  EXPECT_EQ(C[43], 10);
  EXPECT_EQ(recordsState.countedVerses, 10);

  // The list and the counters are moved together, so the next start finds them in agreement at
  // eleven.
  ASSERT_TRUE(P.add("1:1:1"));
  C.add(1);
  ASSERT_TRUE(saveProgress());
  start();
  EXPECT_EQ(P.entries().back(), "1:1:1");
  EXPECT_EQ(recordsState.countedVerses, 11);
}

TEST_F(SavedFilesTest, MissingCountersAreRecountedFromTheList) {
  writeDoc("progress.json", tenVersesOfJohn().dump());
  start();
  EXPECT_EQ(P.size(), 10u);
  EXPECT_EQ(C[43], 10);
  EXPECT_EQ(recordsState.countedVerses, 10);
  EXPECT_EQ(jsonDoc("counters.json"), countersWith(43, 10)) << "written back at once";
}

TEST_F(SavedFilesTest, MissingProgressOverwritesCountersButKeepsRealCountsAside) {
  writeDoc("counters.json", countersWith(43, 10).dump());
  start();
  EXPECT_EQ(readDoc("progress.json"), "[]");
  EXPECT_EQ(jsonDoc("counters.json"), zeros());
  // Without a list the ten counted verses cannot be confirmed, so zeros replace them and the old
  // file moves to an orphan name.
  ASSERT_EQ(keptCopies("counters.json").size(), 1u);
  EXPECT_TRUE(keptCopies("counters.json")[0].starts_with("counters.json.orphan-"));
  EXPECT_EQ(json::parse(readDoc(keptCopies("counters.json")[0])), countersWith(43, 10));

  std::filesystem::remove(doc("progress.json"));
  start();
  // The one copy is still that of the first start; the second start found only zeros to replace.
  EXPECT_EQ(keptCopies("counters.json").size(), 1u) << "66 zeros are not worth keeping";
}

// A file that exists but is not what it should hold: kept aside byte for byte, the game goes
// on with what could be recovered, and the recovered state is on disk at once.
struct BadFile {
  const char* name;
  // A C string, so a case cannot contain a null byte: the contents would end there.
  const char* contents;
  std::vector<std::string> progress;  // P afterwards
  int john;                           // C[43] afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadFile. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name << " holding " << ::testing::PrintToString(c.contents);
}

class BadFiles : public SavedFilesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreKeptAsideAndTheGameGoesOn) {
  const BadFile& c = GetParam();
  writeDoc("game.json", R"({"lives": 3})");
  writeDoc("progress.json", R"(["43:1:1","43:1:2"])");
  writeDoc("counters.json", countersWith(43, 2).dump());
  // Has to come last: it replaces the good document of the same name, leaving the other two sound.
  writeDoc(c.name, c.contents);
  start();

  const auto kept = keptCopies(c.name);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].starts_with(std::string(c.name) + ".corrupt-")) << kept[0];
  EXPECT_EQ(readDoc(kept[0]), c.contents);

  EXPECT_EQ(P.entries(), c.progress);
  EXPECT_EQ(C[43], c.john);
  // The total covers all books, not just John: the list repaired to 43:1:1 and 1:1:1 gives john 1
  // but a total of 2.
  EXPECT_EQ(recordsState.countedVerses, C.total());
  // Nothing is salvaged from a bad game.json: even the cut-off text that still shows lives 3 gives
  // the default 7.
  EXPECT_EQ(G.lives, std::string(c.name) == "game.json" ? 7.0 : 3.0);

  EXPECT_EQ(jsonDoc("progress.json"), json(c.progress));
  EXPECT_EQ(jsonDoc("counters.json")[42], c.john);
  EXPECT_TRUE(jsonDoc("game.json").is_object());
  // A second start finds nothing more to repair.
  start();
  EXPECT_EQ(keptCopies(c.name).size(), 1u);
  EXPECT_EQ(P.entries(), c.progress);
}

// The list the test itself writes, expected whenever the damage is in another file.
const std::vector<std::string> kBoth{"43:1:1", "43:1:2"};

// A damaged list gives up what can still be read: a text cut off before its closing quote is lost,
// and an object yields the verses among its values, nested ones too. In the mixed list the number,
// the null, the repeat, the leading zero, chapter 0 and book 67 all drop out, leaving two verses.
// Counters are refused for a wrong length, a wrong shape, a negative count, a real fraction or a
// text among the numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(BadFile{"game.json", "", kBoth, 2}, BadFile{"game.json", "{\"lives\": 3", kBoth, 2},
                      BadFile{"game.json", "[1, 2]", kBoth, 2}, BadFile{"game.json", "\xff\xfe{}", kBoth, 2},
                      // The list is the truth: counters follow what could be read of it.
                      BadFile{"progress.json", "", {}, 0}, BadFile{"progress.json", "   \n", {}, 0},
                      BadFile{"progress.json", R"(["43:1:1","43:1:2)", {"43:1:1"}, 1},
                      BadFile{"progress.json", R"({"a": "2:1:1", "b": ["43:1:2"]})", {"2:1:1", "43:1:2"}, 1},
                      BadFile{"progress.json",
                              R"(["43:1:1", 5, "43:1:1", "043:1:1", "43:0:1", "67:1:1", "1:1:1", null])",
                              {"43:1:1", "1:1:1"},
                              1},
                      // Counters that cannot be trusted are recounted from the list.
                      BadFile{"counters.json", "", kBoth, 2}, BadFile{"counters.json", "[1, 2, 3]", kBoth, 2},
                      BadFile{"counters.json", "{\"43\": 2}", kBoth, 2},
                      BadFile{"counters.json",
                              "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                              "0,0,-5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                              kBoth, 2},
                      BadFile{"counters.json",
                              "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                              "0,0,1.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"0\"]",
                              kBoth, 2}));

TEST_F(SavedFilesTest, WholeNumbersWrittenWithAFractionAreTrusted) {
  writeDoc("progress.json", R"(["43:1:1"])");
  json counters = zeros();
  // Dumped as 1.0, which still counts as whole; 1.5 among the bad files does not.
  counters[42] = 1.0;
  writeDoc("counters.json", counters.dump());
  start();
  EXPECT_EQ(C[43], 1);
  EXPECT_TRUE(keptCopies("counters.json").empty());
}

TEST_F(SavedFilesTest, AnEarlierKeptCopyIsNeverOverwritten) {
  // The fixed clock gives both starts the same time stamp, which forces the name clash that the -2
  // suffix resolves.
  runtime_->loop().setWallClock(std::chrono::system_clock::from_time_t(1766498400));  // 2025-12-23 14:00:00 UTC
  writeDoc("game.json", "first");
  start();
  writeDoc("game.json", "second");
  start();
  const auto kept = keptCopies("game.json");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], "game.json.corrupt-20251223-140000");
  EXPECT_EQ(readDoc(kept[0]), "first");
  EXPECT_EQ(kept[1], "game.json.corrupt-20251223-140000-2");
  EXPECT_EQ(readDoc(kept[1]), "second");
}

TEST_F(SavedFilesTest, AFileThatCannotBeReadIsKeptAside) {
  // A folder under the file's name cannot be read as a file. The folder inside it shows afterwards
  // that it was moved with its contents.
  std::filesystem::create_directories(doc("progress.json") / "inside");
  writeDoc("counters.json", countersWith(43, 4).dump());
  start();
  EXPECT_TRUE(P.empty());
  EXPECT_EQ(C[43], 0) << "the list is the truth";
  ASSERT_EQ(keptCopies("counters.json").size(), 1u) << "the counts it disagreed with are kept";
  ASSERT_EQ(keptCopies("progress.json").size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(doc(keptCopies("progress.json")[0]) / "inside"));
  EXPECT_EQ(readDoc("progress.json"), "[]");
}

TEST_F(SavedFilesTest, AFailedWriteLeavesTheOldFileAndSaysSo) {
  start();
  const std::string before = readDoc("game.json");
  // The temporary file of the atomic write cannot be created where a folder stands.
  std::filesystem::create_directory(doc("game.json.tmp"));
  std::filesystem::create_directory(doc("progress.json.tmp"));
  // These changes exist only in memory; the failed saves must report false and leave both files as
  // they were.
  G.lives = 1;
  P.add("1:1:1");
  EXPECT_FALSE(saveGame());
  EXPECT_FALSE(saveProgress());
  EXPECT_EQ(readDoc("game.json"), before);
  EXPECT_EQ(readDoc("progress.json"), "[]");
}

TEST_F(SavedFilesTest, AGameFileNestedTooDeepIsKeptAsideAndTheGameStarts) {
  // Well-formed JSON, so it is the depth of 100000 arrays that is refused and not the syntax. Code
  // that recursed once per level could run out of stack here.
  const std::string deep = R"({"lives": 3, "notes": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  writeDoc("game.json", deep);
  start();
  ASSERT_EQ(keptCopies("game.json").size(), 1u);
  EXPECT_EQ(readDoc(keptCopies("game.json")[0]), deep);
  EXPECT_EQ(G.lives.number(), 7) << "the record starts from its defaults";
}

TEST_F(SavedFilesTest, CountersFollowTheListWhenTheListCouldNotBeSaved) {
  start();
  C.add(1);
  P.add("1:1:1");
  // Made after start(), whose own saves must succeed. Only the list is blocked; counters.json
  // could still be written, so its zeros show that saveProgress gives up once the list fails.
  std::filesystem::create_directory(doc("progress.json.tmp"));  // the list's save fails
  EXPECT_FALSE(saveProgress());
  EXPECT_EQ(readDoc("progress.json"), "[]");
  EXPECT_EQ(jsonDoc("counters.json"), zeros()) << "the counters were written without their list";
}

TEST_F(SavedFilesTest, AStartAfterAKillBetweenTheTwoSavesRecountsFromTheList) {
  // The list was saved with its third verse; the process died before the counters followed.
  writeDoc("progress.json", R"(["43:1:1","43:1:2","1:1:1"])");
  nlohmann::json counts = zeros();
  counts[42] = 2;
  writeDoc("counters.json", counts.dump());
  // keptCopies skips names ending in .tmp, so the single copy expected at the end is the outdated
  // counters.json and not this leftover.
  writeDoc("counters.json.tmp", "[1,2");  // what the dying save left
  start();
  EXPECT_EQ(C[43], 2);
  EXPECT_EQ(C[1], 1);
  EXPECT_EQ(recordsState.countedVerses, 3);
  counts[0] = 1;
  EXPECT_EQ(jsonDoc("counters.json"), counts);
  EXPECT_FALSE(std::filesystem::exists(doc("counters.json.tmp")));
  EXPECT_EQ(keptCopies("counters.json").size(), 1u);
}

// While it lives, no file of this process can grow past `bytes`: a disk with that much room.
class DiskRoom {
 public:
  // The limit holds for every file the process writes, not for the folder as a whole. The signal
  // is ignored before the limit is set, because SIGXFSZ ends the process by default.
  explicit DiskRoom(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    rlimit limit = before_;
    // Only the soft limit is lowered. The hard one stays, so the destructor can raise the limit
    // again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskRoom() {
    // The limit goes first, so no write can meet it once the former signal handler is back.
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit before_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SavedFilesTest, ARepairThatFindsTheDiskFullLeavesEveryFileForTheNextStart) {
  json list = json::array();
  for (int v = 1; v <= 20; ++v) list.push_back("43:1:" + std::to_string(v));
  list.push_back("43:1:20");  // a repeat: the list is repaired
  // Both files need a repair: the list has 21 entries for 20 verses, and the counters say 17.
  // Neither repaired file fits in 100 bytes, since 66 counts with their commas and brackets
  // already take more than 130.
  const std::string progress = list.dump(), counters = countersWith(43, 17).dump();
  writeDoc("progress.json", progress);
  writeDoc("counters.json", counters);
  // The second round meets the same full disk, showing that the first left nothing half done.
  for (int full = 0; full < 2; ++full) {
    {
      // The inner scope lifts the limit as soon as start() returns, so the checks run without it.
      DiskRoom room(100);
      start();
    }
    // Memory holds the repaired state even though none of it reached the disk.
    EXPECT_EQ(P.size(), 20u);
    EXPECT_EQ(C[43], 20);
    EXPECT_EQ(recordsState.countedVerses, 20);
    EXPECT_EQ(readDoc("progress.json"), progress) << "start " << full + 1;
    EXPECT_EQ(readDoc("counters.json"), counters) << "start " << full + 1;
    EXPECT_TRUE(keptCopies("progress.json").empty());
    EXPECT_TRUE(keptCopies("counters.json").empty());
  }
  start();  // room again
  EXPECT_EQ(jsonDoc("progress.json").size(), 20u);
  EXPECT_EQ(jsonDoc("counters.json"), countersWith(43, 20));
  ASSERT_EQ(keptCopies("progress.json").size(), 1u);
  EXPECT_EQ(readDoc(keptCopies("progress.json")[0]), progress);
  ASSERT_EQ(keptCopies("counters.json").size(), 1u);
  EXPECT_EQ(readDoc(keptCopies("counters.json")[0]), counters);
}

TEST_F(SavedFilesTest, ResetEmptiesTheRecordsAndForgetsTheCounters) {
  start();
  P.add("1:1:1");
  resetSavedState();
  EXPECT_TRUE(G.lives.absent());
  EXPECT_TRUE(G.unknownFields.empty());
  EXPECT_TRUE(P.empty());
  EXPECT_FALSE(P.contains("1:1:1"));
  // Reset counters are absent, which is not the same as 66 counters at zero.
  EXPECT_FALSE(C.exists());
  ASSERT_TRUE(saveProgress());
  EXPECT_EQ(jsonDoc("counters.json"), zeros()) << "saving without counters writes 66 zeros";
}

// The match saves an unchanged record several times a passage; only a file that already
// holds the record's very bytes is left as it is.
TEST_F(SavedFilesTest, AnUnchangedRecordIsWrittenAgainOnlyWhereTheFileDoesNotHoldIt) {
  start();
  ASSERT_TRUE(saveGame());
  const std::string saved = readDoc("game.json");
  struct stat before {};
  ASSERT_EQ(::stat(doc("game.json").c_str(), &before), 0);
  ASSERT_TRUE(saveGame());
  struct stat after {};
  ASSERT_EQ(::stat(doc("game.json").c_str(), &after), 0);
  // An atomic write puts a newly created file in place of the old one, which gives another inode
  // number. The same number therefore means that no write took place.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same bytes are not written again";

  // A check that compared only file sizes would take this for the saved record.
  std::string sameLength = saved;
  sameLength[sameLength.find(':') + 1] = '~';  // not JSON any more, and as long
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"removed", [&] { std::filesystem::remove(doc("game.json")); }},
      {"other bytes of the same length", [&] { writeDoc("game.json", sameLength); }},
      {"emptied", [&] { writeDoc("game.json", ""); }},
  };
  // Each save restores the file, so every change starts from the saved bytes.
  for (const auto& [change, make] : changes) {
    make();
    EXPECT_TRUE(saveGame()) << change;
    EXPECT_EQ(readDoc("game.json"), saved) << change;
  }
}

}  // namespace
}  // namespace tessaly::testing
