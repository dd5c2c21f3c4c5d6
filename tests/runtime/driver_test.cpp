/*
 * Sets up small displays in a headless run and works them through the driver: finding objects by
 * text, name or path, tapping and touching them, dumping what is visible and running scripts.
 * Commands answer with an empty string on success and with the reason on failure, to which a
 * script adds the number of the line it stopped at. Paths printed by a dump can be handed back to
 * find the same objects. The tests at the end need no display and cover atomic writing and the
 * names a folder accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/files.h"
#include "support/headless.h"

namespace {

using tessaly::testing::HeadlessTest;

class Driving : public HeadlessTest {};

// The text has no touch handler of its own, so the tap at its place must reach the button
// underneath.
TEST_F(Driving, TapFindsTheTextAndHitsWhatIsBehindIt) {
  int taps = 0;
  auto button = display().newRoundedRect(nullptr, 100, 400, 200, 80, 20);
  button->onTouch = [&](const rt::TouchEvent& e) {
    // Counting only the end of a touch makes one tap count once.
    if (e.phase == rt::TouchPhase::Ended) ++taps;
    return true;
  };
  display().newText(nullptr, "Play!", 150, 420, {"", 30, 0, rt::TextAlign::Left});
  EXPECT_EQ(driver().tap("Play!"), "");
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(driver().tap("Quit"), "no visible object shows \"Quit\"");
}

TEST_F(Driving, HiddenTextIsNotFound) {
  auto group = display().newGroup();
  display().newText(group.get(), "Secret", 0, 0, {"", 20, 0, rt::TextAlign::Left});
  group->alpha = 0;
  EXPECT_EQ(driver().find("Secret"), nullptr);
}

TEST_F(Driving, DumpListsVisibleObjectsWithTheirFacts) {
  auto group = display().newGroup();
  group->name = "G_title";
  group->alpha = 0.5f;
  auto r = display().newRect(group.get(), 10, 20, 30, 40);
  r->fill = rt::Paint::solid(1, 0, 0);
  auto hidden = display().newRect(nullptr, 0, 0, 5, 5);
  hidden->visible = false;
  const auto dump = driver().dumpJson();
  // Parents come before their children. The rect has no name, so its path uses its index, and its
  // opacity of 0.5 comes from the group.
  ASSERT_EQ(dump.size(), 2u);  // the group and its rect
  EXPECT_EQ(dump[0]["name"], "G_title");
  EXPECT_EQ(dump[0]["path"], "stage/G_title");
  EXPECT_EQ(dump[1]["type"], "rect");
  EXPECT_EQ(dump[1]["path"], "stage/G_title/#0");
  EXPECT_EQ(dump[1]["bounds"], nlohmann::ordered_json({10, 20, 30, 40}));
  EXPECT_EQ(dump[1]["fill"], nlohmann::ordered_json({1, 0, 0, 1}));
  EXPECT_EQ(dump[1]["opacity"], 0.5);
}

TEST_F(Driving, DumpNumbersAreRoundedAndWholeOnesAreIntegers) {
  // Bounds keep one decimal: 10.04 becomes 10, a third 0.3, 29.96 becomes 30 and 40.25 becomes
  // 40.3. Colours keep three, so 21 / 255 is 0.082; opacity keeps two.
  auto r = display().newRect(nullptr, 10.04f, 1.0f / 3, 29.96f, 40.25f);
  r->fill = rt::Paint::solid(21 / 255.0f, 0, 193 / 255.0f, 0.5f);
  r->alpha = 0.333f;
  const std::string line = driver().dumpText();
  EXPECT_NE(line.find(R"("bounds":[10,0.3,30,40.3])"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("fill":[0.082,0,0.757,0.5])"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("opacity":0.33)"), std::string::npos) << line;
  EXPECT_EQ(line, "[\n" + driver().dumpJson()[0].dump() + "\n]\n");  // one object a line
}

TEST_F(Driving, ObjectsAreFoundByNameAndByPathAsTheDumpShowsThem) {
  auto bar = display().newGroup();
  bar->name = "G_bar";
  int taps = 0;
  for (int i = 0; i < 2; ++i) {  // two siblings share a name
    auto twin = display().newRect(bar.get(), 100.0f * i, 0, 50, 50);
    twin->name = "twin";
  }
  auto button = display().newRect(bar.get(), 300, 500, 100, 60);
  button->name = "continue";
  button->onTouch = [&](const rt::TouchEvent& e) {
    if (e.phase == rt::TouchPhase::Ended) ++taps;
    return true;
  };
  EXPECT_EQ(driver().findNamed("continue"), button.get());
  EXPECT_EQ(find("name:continue"), button.get());
  EXPECT_EQ(find("path:stage/G_bar/continue"), button.get());
  // The index starts at 0 and counts all siblings, named or not: the twins are #0 and #1, the
  // button #2.
  EXPECT_EQ(find("path:stage/G_bar/#2"), button.get());
  // Each path must lead back to an object, also for the twins, whose shared name would be
  // ambiguous.
  for (const auto& item : driver().dumpJson()) {
    const std::string path = item["path"];
    EXPECT_NE(find("path:" + path), nullptr) << path;
  }
  EXPECT_EQ(driver().dumpJson()[1]["path"], "stage/G_bar/#0");  // a shared name gives way to the index
  EXPECT_EQ(tap("name:continue"), "");
  EXPECT_EQ(tap("path:stage/G_bar/continue"), "");
  EXPECT_EQ(taps, 2);

  std::istringstream script("tap name:continue\ntap path:stage/G_bar/#2\ntap name:missing\n");
  EXPECT_EQ(driver().runScript(script), "line 3: no visible object is called \"missing\"");
  // The two taps before the failing line were carried out and stay counted.
  EXPECT_EQ(taps, 4);
  button->visible = false;
  EXPECT_EQ(find("name:continue"), nullptr);
  EXPECT_EQ(tap("path:stage/G_bar/continue"), "no visible object at stage/G_bar/continue");
  // In turn: an index past the end, an unknown name, a wrong root, a child of a rect, and an empty
  // path.
  for (const char* path : {"stage/G_bar/#9", "stage/nothing", "elsewhere/G_bar", "stage/G_bar/#0/#0", ""}) {
    EXPECT_EQ(find(std::string("path:") + path), nullptr) << path;
  }
}

TEST_F(Driving, ScriptStopsAtTheFirstLineThatCannotBeCarriedOut) {
  const auto png = documents() / "s.png";
  std::istringstream script("# a comment\n\nwait 10\nshot " + png.string() + "\ntap Nothing here\nquit\n");
  EXPECT_EQ(driver().runScript(script), "line 5: no visible object shows \"Nothing here\"");
  EXPECT_TRUE(std::filesystem::exists(png));
  // Only the wait moves the clock; the shot takes none of its time.
  EXPECT_DOUBLE_EQ(loop().now(), 10);

  std::istringstream bad("wait soon\n");
  EXPECT_EQ(driver().runScript(bad), "line 1: wait needs a number of milliseconds");
  std::istringstream unknown("jump 3\n");
  EXPECT_EQ(driver().runScript(unknown), "line 1: unknown command \"jump\"");
  std::istringstream answer("answer OK\n");
  EXPECT_EQ(driver().runScript(answer), "line 1: no alert is showing (wanted \"OK\")");
}

TEST_F(Driving, ATouchGoesThroughSdlsQueueToWhatIsAtThePoint) {
  std::vector<std::string> heard;
  auto button = display().newRect(nullptr, 100, 400, 200, 80);
  button->onTouch = [&](const rt::TouchEvent& e) {
    heard.push_back(std::string(rt::touchPhaseName(e.phase)) + " " + std::to_string(std::lround(e.x)) + "," +
                    std::to_string(std::lround(e.y)));
    return true;
  };
  // The second touch meets no button, which is not an error: the script goes on and nothing is
  // heard. The third is just inside the far corner, as the button ends at 300, 480.
  std::istringstream script("touch 150 430\ntouch 20 20\ntouch 299 479\n");
  EXPECT_EQ(driver().runScript(script), "");
  EXPECT_EQ(heard, (std::vector<std::string>{"began 150,430", "ended 150,430", "began 299,479", "ended 299,479"}));

  // Both ends are refused across the screen, 0 as well as 540.
  for (const char* line : {"touch 0 10", "touch 540 10", "touch 10 -1", "touch 10 960"}) {
    std::istringstream edge(line);
    EXPECT_NE(driver().runScript(edge).find("is not inside the screen"), std::string::npos) << line;
  }
  std::istringstream half("touch 150\n");
  EXPECT_EQ(driver().runScript(half), "line 1: touch needs two numbers");
  // The refused lines sent no touch, not even its beginning.
  EXPECT_EQ(heard.size(), 4u);
}

TEST(AtomicWrite, ReplacesWholeFileAndLeavesNoTemporary) {
  tessaly::testing::TempFolder dir;
  const auto file = dir.path() / "game.json";
  ASSERT_EQ(rt::writeWholeFileAtomic(file, "old"), "");
  // The second write goes over an existing file with a longer text, so the replacing is tested as
  // well as the creating.
  ASSERT_EQ(rt::writeWholeFileAtomic(file, "new contents"), "");
  EXPECT_EQ(rt::readWholeFile(file).value(), "new contents");
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  // A folder in the way of the file: the write fails and says why.
  std::filesystem::create_directories(dir.path() / "blocked");
  EXPECT_NE(rt::writeWholeFileAtomic(dir.path() / "blocked", "x"), "");
}

TEST(FolderPaths, NamesThatLeaveTheFolderAreRefused) {
  rt::Files files("/res", "/docs");
  EXPECT_EQ(files.pathFor("game.json", rt::Folder::Documents).value(), "/docs/game.json");
  EXPECT_EQ(files.pathFor("bibles/ENG_KJV/John.txt", rt::Folder::Resources).value(), "/res/bibles/ENG_KJV/John.txt");
  // An empty name, an absolute path, a climb at the start, and one hidden in the middle: images/..
  // is back at the folder, and the next .. leaves it.
  for (const char* bad : {"", "/etc/passwd", "../game.json", "images/../../x"}) {
    EXPECT_FALSE(files.pathFor(bad, rt::Folder::Documents).has_value()) << bad;
  }
}

}  // namespace
