// Which words may be blanked and which are: the legal words and the windows of the blanks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "match/blank_choice.h"
#include "match/match_state.h"

namespace {

using namespace tessaly;
using Words = std::vector<std::string>;

std::vector<std::string> legalTexts(const std::vector<Words>& verses) {
  const MatchState fresh;
  const std::unordered_set<std::string> dontBlank(fresh.dontBlankTheseWords.begin(), fresh.dontBlankTheseWords.end());
  std::vector<std::string> out;
  for (const LegalWord& w : findLegalWords(verses, dontBlank).list) out.push_back(w.word);
  return out;
}

TEST(LegalWords, TheExclusionListComparesWordsExactlyAsSplit) {
  // "and," and "it." carry punctuation, so they are not the listed "and" and "it"; "For" is not
  // listed, "for" is; the verse number never counts.
  EXPECT_EQ(legalTexts({{"3", "and", "and,", "it", "it.", "For", "for", "The", "the"}}), (Words{"and,", "it.", "For"}));
}

TEST(LegalWords, EachWordOnlyAtItsFirstOccurrenceInAnyCase) {
  EXPECT_EQ(legalTexts({{"1", "Lord", "said"}, {"2", "lord,", "“said”", "LORD!"}}), (Words{"Lord", "said"}));
}

TEST(LegalWords, TokensOfPunctuationAloneAreNeverBlanks) {
  EXPECT_EQ(legalTexts({{"1", "–", "(", "…", "--", "7", "light"}}), (Words{"7", "light"}));
}

TEST(LegalWords, EveryWordButTheVerseNumbersIsCountedAsShown) {
  const MatchState fresh;
  const std::unordered_set<std::string> dontBlank(fresh.dontBlankTheseWords.begin(), fresh.dontBlankTheseWords.end());
  const LegalWords legal = findLegalWords({{"1", "and", "the"}, {"2", "light"}}, dontBlank);
  EXPECT_EQ(legal.wordsShown, 3);
  ASSERT_EQ(legal.list.size(), 1u);
  EXPECT_EQ(legal.list[0], (LegalWord{"light", 1, 1}));
}

TEST(ChooseBlanks, CountsByTheNumberOfLegalWords) {
  struct Case {
    int legal, blanks;
  } cases[] = {{0, 0},  {1, 1},  {4, 4},  {5, 3},  {6, 3},  {7, 4},  {8, 4},  {9, 5},  {10, 4}, {12, 4},
               {13, 5}, {14, 5}, {15, 4}, {16, 4}, {17, 5}, {19, 5}, {20, 4}, {21, 5}, {60, 5}, {200, 5}};
  rt::Random random;
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(chooseBlanks(c.legal, random).size()), c.blanks) << c.legal << " legal words";
  }
}

TEST(ChooseBlanks, OneBlankInEachWindowAndAlwaysTheLastWord) {
  // Counted from 1 as a player reads them: 20 words give windows 1–5, 6–10, 11–15 and then 20.
  struct Case {
    int legal;
    std::vector<std::pair<int, int>> windows;  // from, to (counted from 1)
  } cases[] = {
      {4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {20, {{1, 5}, {6, 10}, {11, 15}, {20, 20}}},
      {21, {{1, 5}, {6, 10}, {11, 15}, {16, 20}, {21, 21}}},
      {5, {{1, 2}, {3, 4}, {5, 5}}},
  };
  rt::Random random;
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int draw = 0; draw < 200; ++draw) {
      const std::vector<int> blanks = chooseBlanks(c.legal, random);
      ASSERT_EQ(blanks.size(), c.windows.size());
      for (std::size_t i = 0; i < blanks.size(); ++i) {
        EXPECT_GE(blanks[i] + 1, c.windows[i].first) << c.legal;
        EXPECT_LE(blanks[i] + 1, c.windows[i].second) << c.legal;
        seen.insert(blanks[i]);
      }
    }
    // Every position of every window is drawn sometimes.
    std::size_t positions = 0;
    for (const auto& [from, to] : c.windows) positions += static_cast<std::size_t>(to - from + 1);
    EXPECT_EQ(seen.size(), positions) << c.legal;
  }
}

TEST(ChooseBlanks, TheSameSeedDrawsTheSameBlanks) {
  rt::Random a, b;
  a.seed(42);
  b.seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(chooseBlanks(30, a), chooseBlanks(30, b));
}

}  // namespace
