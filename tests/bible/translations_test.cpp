// Both shipped translations are complete on the King James versification and hold plain text.
#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include "bible/bible_dev_tools.h"
#include "bible_fixture.h"
#include "state/bible_tables.h"

namespace tessaly::testing {
namespace {

bool wordStart(std::string_view s) {
  if (s.empty()) return false;
  const auto c = static_cast<unsigned char>(s.front());
  return std::isalnum(c) || c == '(' || s.starts_with("\u201C") || s.starts_with("\u2018");
}

// Two words run together where the module left out the space: after a closing quotation mark
// ("righteousness.\u201DThen") or after a mark that ends a clause ("said,Then").
std::string gluedWord(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view rest = text.substr(at);
    std::size_t mark = 0;
    if (rest.starts_with("\u201D")) mark = std::string_view("\u201D").size();
    // A single closing mark after punctuation; after a letter it is an apostrophe ("king\u2019s").
    if (rest.starts_with("\u2019") && at > 0 &&
        std::string_view(".,;:!?").find(text[at - 1]) != std::string_view::npos) {
      mark = std::string_view("\u2019").size();
    }
    // After a comma a digit goes on a number ("5,000").
    const bool clauseEnd = std::string_view(",;:!?").find(rest.front()) != std::string_view::npos;
    if (clauseEnd && rest.size() > 1 && std::isalpha(static_cast<unsigned char>(rest[1]))) mark = 1;
    if (mark > 0 && wordStart(rest.substr(mark))) {
      return "a word glued to what goes before: " + std::string(text.substr(at >= 20 ? at - 20 : 0, 40));
    }
  }
  return "";
}

// What a verse's text may not hold: markup and notes left by a module, or spacing the verse
// layout would show.
std::string faultOf(const std::string& text) {
  if (text.empty()) return "empty";
  if (text.front() == ' ' || text.back() == ' ') return "space at an end";
  if (text.find("  ") != std::string::npos) return "double space";
  for (const char* mark : {"<", ">", "}", "\\", "&", "\u00B6", "\n", "\r", "\t", "ERROR"}) {
    if (text.find(mark) != std::string::npos) return std::string("holds ") + mark;
  }
  return gluedWord(text);
}

class ShippedTranslation : public BibleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedTranslation, EveryKingJamesVerseOnceInOrderAndNothingElse) {
  const std::string translation = GetParam();
  int verses = 0;
  for (int book = 1; book <= 66; ++book) {
    const auto path = resources() / bibleFolder(translation) / bibleFileName(book, translation);
    const std::optional<std::string> file = rt::readWholeFile(path);
    ASSERT_TRUE(file) << path;
    // The file must be exactly the markers in order, each followed by its text and a line feed.
    std::size_t at = 0;
    for (int chapter = 1; chapter <= bibleTables.numberOfBookChapters[book]; ++chapter) {
      for (int verse = 1; verse <= bibleTables.versesInBookChapters[book][chapter]; ++verse) {
        const std::string marker = "{" + std::to_string(chapter) + ":" + std::to_string(verse) + "}";
        ASSERT_EQ(file->compare(at, marker.size(), marker), 0) << path << " at " << marker;
        const std::size_t end = file->find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string text = file->substr(at + marker.size(), end - at - marker.size());
        EXPECT_EQ(faultOf(text), "") << path << " " << marker << " " << text;
        at = end + 1;
        ++verses;
      }
    }
    EXPECT_EQ(at, file->size()) << path << " has more than its verses";
  }
  EXPECT_EQ(verses, 31102);
}

TEST_P(ShippedTranslation, CheckFindsNoErrorsAndCountsMatchTheTables) {
  std::vector<std::string> report;
  EXPECT_EQ(testTranslation(GetParam(), [&](const std::string& line) { report.push_back(line); }), 0);
  EXPECT_EQ(report, (std::vector<std::string>{"TEST COMPLETED - 0 ERRORS FOUND"}));
  for (int book = 1; book <= 66; ++book) {
    for (int chapter = 1; chapter <= bibleTables.numberOfBookChapters[book]; ++chapter) {
      ASSERT_EQ(howManyVerses(book, chapter), bibleTables.versesInBookChapters[book][chapter])
          << book << " " << chapter;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothTranslations, ShippedTranslation, ::testing::Values("KJV", "NASB"));

TEST_F(BibleTest, VersesTableOfTheKingJamesFilesIsTheGamesTable) {
  std::string expected = "V.versesInBookChapters={}\n";
  for (int book = 1; book <= 66; ++book) {
    expected += "V.versesInBookChapters[" + std::to_string(book) + "]={";
    for (int chapter = 1; chapter <= bibleTables.numberOfBookChapters[book]; ++chapter) {
      expected += (chapter > 1 ? "," : "") + std::to_string(bibleTables.versesInBookChapters[book][chapter]);
    }
    expected += "}\n";
  }
  EXPECT_EQ(createEndOfChapterTextForSourceCodeVequals(), expected);
}

// Where the WEB's versification or text differs from the KJV's, its own words stand in the KJV's
// place (the export tool's log lists each such verse).
TEST_F(BibleTest, WorldEnglishBibleFollowsTheKingJamesNumbering) {
  G.translation = "NASB";
  const auto first = [](int book, const std::string& reference) {
    const auto lines = loadAndGetBibleVerses(book, reference, true);
    return lines.empty() ? std::string() : lines[0];
  };
  EXPECT_EQ(first(45, "14:23"),
            "23  But he who doubts is condemned if he eats, because it isn\u2019t of faith; and whatever is not of "
            "faith is sin.");
  EXPECT_TRUE(first(45, "16:25").starts_with("25  Now to him who is able to establish you"));
  EXPECT_TRUE(first(45, "16:26").starts_with("26  but now is revealed"));
  EXPECT_TRUE(first(45, "16:27").starts_with("27  to the only wise God"));
  EXPECT_EQ(
      first(44, "8:37"),
      "37  Philip said, \u201CIf you believe with all your heart, you may.\u201D He answered, \u201CI believe that "
      "Jesus Christ is the Son of God.\u201D");
  EXPECT_EQ(first(42, "17:36"), "36  Two will be in the field: the one taken, and the other left.");
  EXPECT_TRUE(first(66, "13:1").starts_with("1  Then I stood on the sand of the sea."));
  EXPECT_TRUE(first(1, "1:1").starts_with("1  In the beginning, God created"));  // a note stood after "God"
}

}  // namespace
}  // namespace tessaly::testing
