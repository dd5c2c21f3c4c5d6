/*
 * Puts a passage on the match screen and handles its blanks, scrolling and entrance. layOutPassage
 * measures, wraps and draws the words and fills matchState.passage, which the other functions
 * read: drawBlanks hides the chosen words behind rectangles, selectNextBlank moves the highlight
 * on, and flyInPassage animates what is there. Blanks are known by their position in the passage's
 * list of legal words, and a blank counts as open while its word's text is invisible.
 */
#include "match/verse_display.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>

#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "bible/verse_lookup.h"
#include "economy/economy_state.h"
#include "match/blank_choice.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "match/passage_text.h"
#include "match/passage_wrap.h"
#include "match/reading_position.h"
#include "match/review_round.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "state/bible_tables.h"
#include "state/gamer_record.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

const rt::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Measuring and drawing share this style; if they differed, the words would no longer fit the
// places and blanks worked out from their widths.
rt::TextStyle verseFont() { return {layoutUnits.fonts[4], f(layoutUnits.mainFontSize)}; }

rt::Vec2 measure(const std::string& text) { return rt::app().display().textEngine().layout(text, verseFont()).size; }

// Font measures and area sizes that stay the same from passage to passage. With layoutUnits.W at
// 1000 the display width is 990 and the indent 5 on either side.
void measureOnce() {
  const rt::Vec2 space = measure(" ");
  matchState.display_spaceWidth = space.x;
  matchState.display_lineHeight = space.y;
  matchState.display_questionWidth = measure("?").x;
  matchState.maxNumberOfVersesDisplayed = 6;
  matchState.verseDisplayWidth = std::floor(0.99 * layoutUnits.W);
  matchState.verseDisplayIndent = (layoutUnits.W - matchState.verseDisplayWidth) / 2;
  matchState.verseDisplayHeight = 0.9 * layoutUnits.H;
}

// The verse area starts just below the score icon of the top bar.
float versesTop() {
  if (auto* icon = economyState.emoji_D.get()) return icon->contentBounds().yMax + f(layoutUnits.H01);
  return f(uiState.bottomOfIcons + layoutUnits.H01);
}

// Gives an empty list when the verse is not found; layOutPassage still keeps an entry for it, so
// that list indexes and verse numbers stay in step.
std::vector<std::string> wordsOfVerse(int book, int chapter, int verse) {
  const auto lines = loadAndGetBibleVerses(book, std::to_string(chapter) + ":" + std::to_string(verse), true);
  if (lines.empty()) return {};
  return splitVerseWords(removeLeadingAndTrailingSpaces(lines.front()));
}

// Shifts the node at once and lets the transition bring it back to where it stood. The node must
// be in its final place before the call, because that place is read here as the goal.
void moveBy(rt::Node& node, float dx, float dy, double ms) {
  const float x = node.x, y = node.y;
  node.x += dx;
  node.y += dy;
  rt::TransitionSpec tween;
  tween.to.x = x;
  tween.to.y = y;
  tween.time = ms;
  tween.easing = rt::Easing::OutCubic;
  rt::app().loop().transition(node.shared_from_this(), tween);
}

// A new player's first passage and the one after every third completed passage pair each blank
// and its answer by colour.
bool isColourScreen() { return static_cast<long long>(G.screensPlayed.number()) % 3 == 0; }

}  // namespace

// Replaces the passage on screen by a new one and resets the state of the blanks, but draws no
// blanks yet. It runs for the first passage and again for later ones on the same screen.
void layOutPassage() {
  if (!matchState.lastGoodVerseToEnd || matchState.maxNumberOfVersesDisplayed == 0) measureOnce();
  // The groups of the previous passage go first, since the Refs that lead to them are overwritten
  // below.
  matchState.G_showAnswers.remove();
  matchState.G_showVerses.remove();
  auto& display = rt::app().display();
  rt::Group* match = screenGroups.G_match.get();
  auto verses = display.newGroup(match);
  verses->name = "G_showVerses";
  matchState.G_showVerses = verses;
  auto answers = display.newGroup(match);
  answers->name = "G_showAnswers";
  matchState.G_showAnswers = answers;

  const std::optional<ReadingPosition> reviewed = reviewedVerse();
  const ReadingPosition at = reviewed.value_or(readingPosition());
  // Writes the fitted position back to the gamer record. A review round must not do this, or the
  // player's own place in the Bible would move.
  if (!reviewed) setReadingPosition(at);
  const PassageRange range = passageRange(at.verse, versesInChapterOf(at.book, at.chapter),
                                          reviewed ? 0 : matchState.maxNumberOfVersesDisplayed);

  // words and widths have the same shape, and the wrapped result is read with the same [v][w]
  // indexes, so no word may be left out of just one of them.
  std::vector<std::vector<std::string>> words;
  std::vector<std::vector<float>> widths;
  for (int verse = range.first; verse <= range.last; ++verse) {
    words.push_back(wordsOfVerse(at.book, at.chapter, verse));
    auto& w = widths.emplace_back();
    for (const auto& word : words.back()) w.push_back(measure(word).x);
  }
  const auto placed = wrapPassage(widths, {f(matchState.display_spaceWidth), f(matchState.verseDisplayWidth),
                                           f(matchState.display_lineHeight), f(matchState.verseDisplayHeight)});
  // Wrapping can place fewer verses than were asked for. The words of the others are dropped, so
  // that they are neither counted for the countdown nor chosen as blanks. If the range starts at
  // verse 5 and four verses are placed, the last one is 8.
  words.resize(placed.size());
  const int last = range.first + static_cast<int>(placed.size()) - 1;
  matchState.lastGoodVerseToEnd = last;
  matchState.endingVerse = last;

  auto passage = std::make_shared<PassageOnScreen>();
  passage->book = at.book;
  passage->chapter = at.chapter;
  passage->firstVerse = range.first;
  passage->lastVerse = last;
  passage->colourScreen = isColourScreen();
  passage->versesTop = versesTop();
  matchState.passage = passage;

  const std::string bookName = at.book < static_cast<int>(bibleTables.bookNames.size())
                                   ? bibleTables.bookNames[static_cast<std::size_t>(at.book)]
                                   : "";
  matchState.currentVersesTitleText =
      (reviewed ? "Review: " : "") + passageTitle(bookName, at.chapter, range.first, last);
  matchState.currentVersesTitleFontsize = layoutUnits.mainFontSize;
  auto title = display.newText(verses.get(), matchState.currentVersesTitleText, f(layoutUnits.MW), passage->versesTop,
                               verseFont());
  title->name = "passageTitle";
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);

  // The words start at nine tenths of the title's height: with the top at 100 and a title box 40
  // high, they start at 136.
  const float wordsTop = passage->versesTop + 0.9f * title->boxSize().y;
  for (std::size_t v = 0; v < placed.size(); ++v) {
    auto& shown = passage->verses.emplace_back();
    for (std::size_t w = 0; w < placed[v].size(); ++w) {
      // x and y keep the word's place in the layout. Choosing the next blank relies on them, not
      // on the text object, which the fly-in moves about.
      PassageWord word{words[v][w],
                       widths[v][w],
                       f(matchState.verseDisplayIndent) + placed[v][w].x,
                       wordsTop + placed[v][w].lineOffset,
                       {},
                       {},
                       {}};
      auto text = display.newText(verses.get(), word.text, word.x, word.y, verseFont());
      text->fill = rt::Paint::solid(1, 1, 1);
      word.object = text;
      shown.push_back(std::move(word));
    }
  }

  const std::unordered_set<std::string> dontBlank(matchState.dontBlankTheseWords.begin(),
                                                  matchState.dontBlankTheseWords.end());
  LegalWords legal = findLegalWords(words, dontBlank);
  matchState.totalNumberOfWordsDisplayed = legal.wordsShown;
  passage->legalWords = std::move(legal.list);
  // These are indexes into passage->legalWords, not into the words on screen; wordOfLegal leads
  // from one to the other.
  matchState.wordBlankPositionsInLegalWords =
      chooseBlanks(static_cast<int>(passage->legalWords.size()), rt::app().random());
  matchState.numberOfBlanks = static_cast<int>(matchState.wordBlankPositionsInLegalWords.size());
  // Must be cleared with each new passage: selectNextBlank first unmarks the current blank, and an
  // old position would point at some unrelated word of the new passage.
  matchState.currentBlank.reset();
  matchState.questionMark_D.remove();
  matchState.colorsFilled.clear();
  matchState.wrongAnswers.clear();
  zprint('v', "Passage ", matchState.currentVersesTitleText, ": ", matchState.totalNumberOfWordsDisplayed, " words, ",
         passage->legalWords.size(), " legal, ", matchState.numberOfBlanks, " blanks");
}

void drawBlanks() {
  PassageOnScreen* passage = matchState.passage.get();
  rt::Group* verses = matchState.G_showVerses.get();
  if (!passage || !verses) return;
  auto& display = rt::app().display();
  const float size = f(layoutUnits.mainFontSize);
  // Runs from 1 to the number of colours and round again: with three colours the blanks take 1, 2,
  // 3, 1. The lookup below takes off one to get the index.
  matchState.fillCounter = 1;
  for (int position : matchState.wordBlankPositionsInLegalWords) {
    PassageWord* word = passage->wordOfLegal(position);
    if (!word) continue;
    auto* text = word->object.get();
    // The text is hidden, not removed. Its visible flag is the mark of an open blank, which
    // selectNextBlank and recordPassageForReview read.
    if (text) text->visible = false;
    rt::Color fill = kGrey;
    std::shared_ptr<rt::Rect> rect;
    if (passage->colourScreen) {
      rect =
          display.newRoundedRect(verses, word->x, word->y + f(layoutUnits.H001), word->width, 1.1f * size, 0.2f * size);
      fill = matchState.fillColors[static_cast<std::size_t>(matchState.fillCounter - 1) % matchState.fillColors.size()];
      matchState.fillCounter = matchState.fillCounter % static_cast<int>(matchState.fillColors.size()) + 1;
      // The rectangle was added after the word and would cover it; raising the word lets it show
      // on its colour once it is made visible.
      if (text) text->toFront();
    } else {
      rect = display.newRect(verses, word->x, word->y + f(layoutUnits.H001), word->width, size);
      auto underline = display.newRect(verses, word->x, word->y + size, word->width, f(layoutUnits.H003));
      underline->name = "underline";
      underline->alpha = 0.5f;
      word->underline = underline;
    }
    rect->name = "blank";
    rect->fill = rt::Paint::solid(fill);
    word->blank = rect;
    // One entry for each blank drawn, in the order of the blank positions; plain screens add grey.
    matchState.colorsFilled.push_back(fill);
  }
}

namespace {

// The highest the verses may go: their end just above the separator's margin.
float lowestVersesY(const rt::Group& verses) {
  const PassageOnScreen* passage = matchState.passage.get();
  const float top = passage ? passage->versesTop : 0;
  const float separator = passage ? passage->separatorY : f(layoutUnits.H);
  // With verses 900 high, the separator at 600, the top at 100 and a margin of 40, the result is
  // -440. Zero or more means that everything fits.
  return -verses.contentBounds().height() + separator - top - f(layoutUnits.H40);
}

// Moves the verses to `y` when that keeps them within their area.
void scrollVersesTo(rt::Group& verses, float y) {
  // A y outside the area is refused, not brought to the edge, and the lower limit itself is
  // outside: with a limit of -440, -439 is taken while -440 leaves the verses where they are.
  if (y <= 0 && y > lowestVersesY(verses)) verses.y = y;
}

// The wheel scrolls the verses where a drag would (the pointer on them, nothing above them);
// the arrow and page keys scroll them unless an alert has the screen.
void scrollByWheelOrKeys(float lines, std::optional<rt::Vec2> at) {
  auto verses = matchState.G_showVerses.lock();
  if (!verses || matchState.readMode || rt::app().native().alertShowing()) return;
  if (at) {
    const std::vector<rt::Node*> targets = rt::app().input().targetsAt(*at);
    if (targets.empty() || targets.front() != verses.get()) return;
  }
  const float lowest = lowestVersesY(*verses);
  if (lowest >= 0) return;  // the whole passage is in view
  // A step that would overshoot an end stops at the end.
  const float y = verses->y - lines * f(matchState.display_lineHeight);
  scrollVersesTo(*verses, std::clamp(y, lowest + 1, 0.0f));
}

}  // namespace

void addScrollListener() {
  auto verses = matchState.G_showVerses.lock();
  if (!verses) return;
  // Shared, so that the finger's last place lasts from one touch event to the next. The group is
  // held by a plain pointer because the handler belongs to that same group, and a shared pointer
  // would keep it alive for good.
  auto lastY = std::make_shared<std::optional<float>>();
  rt::Group* self = verses.get();
  verses->onTouch = [self, lastY](const rt::TouchEvent& e) {
    if (matchState.readMode) return true;
    switch (e.phase) {
      case rt::TouchPhase::Began:
        *lastY = e.y;
        rt::app().input().setFocus(self, e.id);
        return true;
      case rt::TouchPhase::Moved: {
        // A move with no start before it counts as the start, so the first step is zero and the
        // verses do not jump.
        if (!*lastY) *lastY = e.y;
        const float y = self->y + (e.y - **lastY);
        *lastY = e.y;
        scrollVersesTo(*self, y);
        return true;
      }
      case rt::TouchPhase::Ended:
      case rt::TouchPhase::Cancelled: lastY->reset(); return true;
    }
    return true;
  };
  // One handler serves all passages: it looks up the verse group at each call and holds none, so
  // it does nothing once the group has gone.
  rt::app().input().onScroll = scrollByWheelOrKeys;
}

// Works on the blank that currentBlank names and leaves currentBlank as it is. The rectangle turns
// grey on colour screens too.
rt::Ref<rt::Rect> unmarkCurrentBlank() {
  matchState.questionMark_D.remove();
  PassageOnScreen* passage = matchState.passage.get();
  if (!passage || !matchState.currentBlank) return {};
  PassageWord* word = passage->wordOfLegal(*matchState.currentBlank);
  if (!word) return {};
  if (auto* rect = word->blank.get()) rect->fill = rt::Paint::solid(kGrey);
  return word->blank;
}

bool selectNextBlank() {
  unmarkCurrentBlank();
  PassageOnScreen* passage = matchState.passage.get();
  if (!passage) return false;
  std::optional<int> chosen;
  const PassageWord* best = nullptr;
  for (int position : matchState.wordBlankPositionsInLegalWords) {
    const PassageWord* word = passage->wordOfLegal(position);
    const rt::Text* text = word ? word->object.get() : nullptr;
    if (!text || text->visible) continue;
    // Takes the topmost open blank, then the leftmost on that line, whatever the order of the
    // positions. Of blanks at (x 50, y 200), (x 300, y 160) and (x 90, y 160), the third is
    // chosen.
    if (!best || word->y < best->y || (word->y == best->y && word->x < best->x)) {
      best = word;
      chosen = position;
    }
  }
  // Set before the early return, so that no blank is current once all are filled.
  matchState.currentBlank = chosen;
  if (!best) return false;

  if (auto* rect = best->blank.get()) {
    if (passage->colourScreen) {
      // The outline is at least 2 units wide, so it does not vanish on small layouts.
      const float outline = std::max(f(layoutUnits.H003), 2.0f);
      rect->strokeColor = {1, 1, 1, 1};
      rect->strokeWidth = outline;
      rect->x -= outline;
    } else {
      rect->fill = rt::Paint::solid(1, 1, 1);
    }
  }
  auto question = rt::app().display().newText(matchState.G_showVerses.get(), "?",
                                              best->x + best->width / 2 - f(matchState.display_questionWidth) / 2,
                                              best->y, verseFont());
  question->name = "questionMark";
  question->fill = passage->colourScreen ? rt::Paint::solid(1, 1, 1) : rt::Paint::solid(0, 0, 1);
  matchState.questionMark_D = question;

  // The group's y that brings the blank up the screen, cut off at 0 so that the verses are not
  // pushed below their start. With layoutUnits.MH at 400 and H10 at 10, a blank at 600 gives -210,
  // while one at 300 gives 0 and starts no scroll.
  const float target = std::min(0.0f, f(layoutUnits.MH) - best->y - f(layoutUnits.H10));
  // While the flag is false the scroll is skipped and the flag is set; from then on, true lets the
  // verses scroll. The first blank is thus marked without moving a passage that is just being
  // shown.
  if (!matchState.dontScrollWhenInitiallyShowingNewVerse) {
    matchState.dontScrollWhenInitiallyShowingNewVerse = true;
  } else if (target < 0) {
    if (auto verses = matchState.G_showVerses.lock()) {
      rt::TransitionSpec tween;
      tween.to.y = target;
      tween.time = 1000;
      tween.easing = rt::Easing::OutCubic;
      rt::app().loop().transition(verses, tween);
    }
  }
  return true;
}

// Animates words, blanks and underlines from their present places, so it must follow drawBlanks
// and selectNextBlank; the latter has already moved the outlined rectangle.
void flyInPassage() {
  PassageOnScreen* passage = matchState.passage.get();
  if (!passage) return;
  const double ms = matchState.wordsFlyInTime;
  const float w = f(layoutUnits.W), h = f(layoutUnits.H);
  for (auto& verse : passage->verses) {
    for (std::size_t p = 0; p < verse.size(); ++p) {
      // Counting the verse number as word 1, odd words come from the right and their blanks from the left.
      const float side = p % 2 == 0 ? w : -w;
      // A word and its blank start on opposite sides, both lower by the same amount, and meet
      // after the same time.
      if (auto* text = verse[p].object.get()) moveBy(*text, side, h, ms);
      if (auto* rect = verse[p].blank.get()) moveBy(*rect, -side, h, ms);
      if (auto* line = verse[p].underline.get()) moveBy(*line, -side, h, ms);
    }
  }
  if (auto question = matchState.questionMark_D.lock()) {
    // The "?" already stands in its final place, so it is only made transparent and faded in over
    // the time of the flight.
    question->alpha = 0;
    rt::TransitionSpec tween;
    tween.to.alpha = 1;
    tween.time = ms;
    rt::app().loop().transition(question, tween);
  }
}

}  // namespace tessaly
