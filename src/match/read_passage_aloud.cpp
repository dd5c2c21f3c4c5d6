/*
 * Builds what is said about a passage and its answers and hands it to the speech calls.
 * readPassageAloud takes the title, the passage and the blank positions from matchState, so the
 * passage must be laid out first; passageUtterances turns them into one line for the reference and
 * one for each verse that has words. Answer results skip that path and go to readAloudNow.
 */
#include "match/read_passage_aloud.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "audio/read_aloud.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"

namespace tessaly {

namespace {

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80) != 0; }

// "God," → "blank,"; "(men)" → "(blank)".
std::string blanked(const std::string& word) {
  const auto first = std::find_if(word.begin(), word.end(), isWordCharacter);
  // base() gives the place just after the last word character: for "(men)" first is 1 and last is
  // 4, so both brackets stay. With no word character, as in "--", first is the end and last the
  // start, and the whole word becomes "blank".
  const auto last = std::find_if(word.rbegin(), word.rend(), isWordCharacter).base();
  if (first >= last) return "blank";
  return std::string(word.begin(), first) + "blank" + std::string(last, word.end());
}

}  // namespace

std::string spokenReference(const std::string& title) {
  const auto colon = title.rfind(':');
  if (colon == std::string::npos) return title;
  const std::string verses = title.substr(colon + 1);
  const auto dash = verses.find('-');
  if (dash == std::string::npos) return title.substr(0, colon) + ", verse " + verses;
  return title.substr(0, colon) + ", verses " + verses.substr(0, dash) + " to " + verses.substr(dash + 1);
}

std::vector<std::string> passageUtterances(const std::string& title, PassageOnScreen& passage,
                                           const std::vector<int>& blankLegalPositions) {
  // Blanks are told by address, so of two equal words only the blanked one is hidden; the loop
  // below must take the words by reference for this to match.
  std::set<const PassageWord*> blanks;
  for (int position : blankLegalPositions) {
    if (const PassageWord* word = passage.wordOfLegal(position)) blanks.insert(word);
  }
  std::vector<std::string> said{spokenReference(title)};
  for (const auto& verse : passage.verses) {
    std::string line;
    for (const PassageWord& word : verse) {
      line += (line.empty() ? "" : " ") + (blanks.contains(&word) ? blanked(word.text) : word.text);
    }
    if (!line.empty()) said.push_back(line);
  }
  return said;
}

void readPassageAloud() {
  if (!readingAloud() || !matchState.passage) return;
  stopReadingAloud();
  for (const std::string& text : passageUtterances(matchState.currentVersesTitleText, *matchState.passage,
                                                   matchState.wordBlankPositionsInLegalWords))
    readAloud(text);
}

void sayAnswerResult(bool right, const rt::Text* answer) {
  if (!answer) return;
  readAloudNow((right ? "Right: " : "Wrong: ") + answer->text());
}

}  // namespace tessaly
