#include "match/verse_display.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>

#include "base/diagnostics.h"
#include "base/variables.h"
#include "bible/verse_lookup.h"
#include "match/blank_choice.h"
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
#include "state/gamer_record.h"

namespace tessaly {

namespace {

float f(double v) { return static_cast<float>(v); }

const rt::Color kGrey{0.5f, 0.5f, 0.5f, 1};

rt::TextStyle verseFont() { return {V.fonts[4], f(V.mainFontSize)}; }

rt::Vec2 measure(const std::string& text) { return rt::app().display().textEngine().layout(text, verseFont()).size; }

void measureOnce() {
  const rt::Vec2 space = measure(" ");
  V.display_spaceWidth = space.x;
  V.display_lineHeight = space.y;
  V.display_questionWidth = measure("?").x;
  V.maxNumberOfVersesDisplayed = 6;
  V.verseDisplayWidth = std::floor(0.99 * V.W);
  V.verseDisplayIndent = (V.W - V.verseDisplayWidth) / 2;
  V.verseDisplayHeight = 0.9 * V.H;
}

// The verse area starts just below the score icon of the top bar.
float versesTop() {
  if (auto* icon = V.emoji_D.get()) return icon->contentBounds().yMax + f(V.H01);
  return f(V.bottomOfIcons + V.H01);
}

std::vector<std::string> wordsOfVerse(int book, int chapter, int verse) {
  const auto lines = loadAndGetBibleVerses(book, std::to_string(chapter) + ":" + std::to_string(verse), true);
  if (lines.empty()) return {};
  return splitVerseWords(removeLeadingAndTrailingSpaces(lines.front()));
}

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

void layOutPassage() {
  if (!V.lastGoodVerseToEnd || V.maxNumberOfVersesDisplayed == 0) measureOnce();
  V.G_showAnswers.remove();
  V.G_showVerses.remove();
  auto& display = rt::app().display();
  rt::Group* match = V.G_match.get();
  auto verses = display.newGroup(match);
  verses->name = "G_showVerses";
  V.G_showVerses = verses;
  auto answers = display.newGroup(match);
  answers->name = "G_showAnswers";
  V.G_showAnswers = answers;

  const std::optional<ReadingPosition> reviewed = reviewedVerse();
  const ReadingPosition at = reviewed.value_or(readingPosition());
  if (!reviewed) setReadingPosition(at);
  const PassageRange range =
      passageRange(at.verse, versesInChapterOf(at.book, at.chapter), reviewed ? 0 : V.maxNumberOfVersesDisplayed);

  std::vector<std::vector<std::string>> words;
  std::vector<std::vector<float>> widths;
  for (int verse = range.first; verse <= range.last; ++verse) {
    words.push_back(wordsOfVerse(at.book, at.chapter, verse));
    auto& w = widths.emplace_back();
    for (const auto& word : words.back()) w.push_back(measure(word).x);
  }
  const auto placed = wrapPassage(
      widths, {f(V.display_spaceWidth), f(V.verseDisplayWidth), f(V.display_lineHeight), f(V.verseDisplayHeight)});
  words.resize(placed.size());
  const int last = range.first + static_cast<int>(placed.size()) - 1;
  V.lastGoodVerseToEnd = last;
  V.endingVerse = last;

  auto passage = std::make_shared<PassageOnScreen>();
  passage->book = at.book;
  passage->chapter = at.chapter;
  passage->firstVerse = range.first;
  passage->lastVerse = last;
  passage->colourScreen = isColourScreen();
  passage->versesTop = versesTop();
  V.passage = passage;

  const std::string bookName =
      at.book < static_cast<int>(V.bookNames.size()) ? V.bookNames[static_cast<std::size_t>(at.book)] : "";
  V.currentVersesTitleText = (reviewed ? "Review: " : "") + passageTitle(bookName, at.chapter, range.first, last);
  V.currentVersesTitleFontsize = V.mainFontSize;
  auto title = display.newText(verses.get(), V.currentVersesTitleText, f(V.MW), passage->versesTop, verseFont());
  title->name = "passageTitle";
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);

  const float wordsTop = passage->versesTop + 0.9f * title->boxSize().y;
  for (std::size_t v = 0; v < placed.size(); ++v) {
    auto& shown = passage->verses.emplace_back();
    for (std::size_t w = 0; w < placed[v].size(); ++w) {
      PassageWord word{words[v][w],
                       widths[v][w],
                       f(V.verseDisplayIndent) + placed[v][w].x,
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

  const std::unordered_set<std::string> dontBlank(V.dontBlankTheseWords.begin(), V.dontBlankTheseWords.end());
  LegalWords legal = findLegalWords(words, dontBlank);
  V.totalNumberOfWordsDisplayed = legal.wordsShown;
  passage->legalWords = std::move(legal.list);
  V.wordBlankPositionsInLegalWords = chooseBlanks(static_cast<int>(passage->legalWords.size()), rt::app().random());
  V.numberOfBlanks = static_cast<int>(V.wordBlankPositionsInLegalWords.size());
  V.currentBlank.reset();
  V.questionMark_D.remove();
  V.colorsFilled.clear();
  V.wrongAnswers.clear();
  zprint('v', "Passage ", V.currentVersesTitleText, ": ", V.totalNumberOfWordsDisplayed, " words, ",
         passage->legalWords.size(), " legal, ", V.numberOfBlanks, " blanks");
}

void drawBlanks() {
  PassageOnScreen* passage = V.passage.get();
  rt::Group* verses = V.G_showVerses.get();
  if (!passage || !verses) return;
  auto& display = rt::app().display();
  const float size = f(V.mainFontSize);
  V.fillCounter = 1;
  for (int position : V.wordBlankPositionsInLegalWords) {
    PassageWord* word = passage->wordOfLegal(position);
    if (!word) continue;
    auto* text = word->object.get();
    if (text) text->visible = false;
    rt::Color fill = kGrey;
    std::shared_ptr<rt::Rect> rect;
    if (passage->colourScreen) {
      rect = display.newRoundedRect(verses, word->x, word->y + f(V.H001), word->width, 1.1f * size, 0.2f * size);
      fill = V.fillColors[static_cast<std::size_t>(V.fillCounter - 1) % V.fillColors.size()];
      V.fillCounter = V.fillCounter % static_cast<int>(V.fillColors.size()) + 1;
      if (text) text->toFront();
    } else {
      rect = display.newRect(verses, word->x, word->y + f(V.H001), word->width, size);
      auto underline = display.newRect(verses, word->x, word->y + size, word->width, f(V.H003));
      underline->name = "underline";
      underline->alpha = 0.5f;
      word->underline = underline;
    }
    rect->name = "blank";
    rect->fill = rt::Paint::solid(fill);
    word->blank = rect;
    V.colorsFilled.push_back(fill);
  }
}

namespace {

// The highest the verses may go: their end just above the separator's margin.
float lowestVersesY(const rt::Group& verses) {
  const PassageOnScreen* passage = V.passage.get();
  const float top = passage ? passage->versesTop : 0;
  const float separator = passage ? passage->separatorY : f(V.H);
  return -verses.contentBounds().height() + separator - top - f(V.H40);
}

// Moves the verses to `y` when that keeps them within their area.
void scrollVersesTo(rt::Group& verses, float y) {
  if (y <= 0 && y > lowestVersesY(verses)) verses.y = y;
}

// The wheel scrolls the verses where a drag would (the pointer on them, nothing above them);
// the arrow and page keys scroll them unless an alert has the screen.
void scrollByWheelOrKeys(float lines, std::optional<rt::Vec2> at) {
  auto verses = V.G_showVerses.lock();
  if (!verses || V.readMode || rt::app().native().alertShowing()) return;
  if (at) {
    const std::vector<rt::Node*> targets = rt::app().input().targetsAt(*at);
    if (targets.empty() || targets.front() != verses.get()) return;
  }
  const float lowest = lowestVersesY(*verses);
  if (lowest >= 0) return;  // the whole passage is in view
  // A step that would overshoot an end stops at the end.
  const float y = verses->y - lines * f(V.display_lineHeight);
  scrollVersesTo(*verses, std::clamp(y, lowest + 1, 0.0f));
}

}  // namespace

void addScrollListener() {
  auto verses = V.G_showVerses.lock();
  if (!verses) return;
  auto lastY = std::make_shared<std::optional<float>>();
  rt::Group* self = verses.get();
  verses->onTouch = [self, lastY](const rt::TouchEvent& e) {
    if (V.readMode) return true;
    switch (e.phase) {
      case rt::TouchPhase::Began:
        *lastY = e.y;
        rt::app().input().setFocus(self, e.id);
        return true;
      case rt::TouchPhase::Moved: {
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
  rt::app().input().onScroll = scrollByWheelOrKeys;
}

rt::Ref<rt::Rect> unmarkCurrentBlank() {
  V.questionMark_D.remove();
  PassageOnScreen* passage = V.passage.get();
  if (!passage || !V.currentBlank) return {};
  PassageWord* word = passage->wordOfLegal(*V.currentBlank);
  if (!word) return {};
  if (auto* rect = word->blank.get()) rect->fill = rt::Paint::solid(kGrey);
  return word->blank;
}

bool selectNextBlank() {
  unmarkCurrentBlank();
  PassageOnScreen* passage = V.passage.get();
  if (!passage) return false;
  std::optional<int> chosen;
  const PassageWord* best = nullptr;
  for (int position : V.wordBlankPositionsInLegalWords) {
    const PassageWord* word = passage->wordOfLegal(position);
    const rt::Text* text = word ? word->object.get() : nullptr;
    if (!text || text->visible) continue;
    if (!best || word->y < best->y || (word->y == best->y && word->x < best->x)) {
      best = word;
      chosen = position;
    }
  }
  V.currentBlank = chosen;
  if (!best) return false;

  if (auto* rect = best->blank.get()) {
    if (passage->colourScreen) {
      const float outline = std::max(f(V.H003), 2.0f);
      rect->strokeColor = {1, 1, 1, 1};
      rect->strokeWidth = outline;
      rect->x -= outline;
    } else {
      rect->fill = rt::Paint::solid(1, 1, 1);
    }
  }
  auto question = rt::app().display().newText(
      V.G_showVerses.get(), "?", best->x + best->width / 2 - f(V.display_questionWidth) / 2, best->y, verseFont());
  question->name = "questionMark";
  question->fill = passage->colourScreen ? rt::Paint::solid(1, 1, 1) : rt::Paint::solid(0, 0, 1);
  V.questionMark_D = question;

  const float target = std::min(0.0f, f(V.MH) - best->y - f(V.H10));
  if (!V.dontScrollWhenInitiallyShowingNewVerse) {
    V.dontScrollWhenInitiallyShowingNewVerse = true;
  } else if (target < 0) {
    if (auto verses = V.G_showVerses.lock()) {
      rt::TransitionSpec tween;
      tween.to.y = target;
      tween.time = 1000;
      tween.easing = rt::Easing::OutCubic;
      rt::app().loop().transition(verses, tween);
    }
  }
  return true;
}

void flyInPassage() {
  PassageOnScreen* passage = V.passage.get();
  if (!passage) return;
  const double ms = V.wordsFlyInTime;
  const float w = f(V.W), h = f(V.H);
  for (auto& verse : passage->verses) {
    for (std::size_t p = 0; p < verse.size(); ++p) {
      // Counting the verse number as word 1, odd words come from the right and their blanks from the left.
      const float side = p % 2 == 0 ? w : -w;
      if (auto* text = verse[p].object.get()) moveBy(*text, side, h, ms);
      if (auto* rect = verse[p].blank.get()) moveBy(*rect, -side, h, ms);
      if (auto* line = verse[p].underline.get()) moveBy(*line, -side, h, ms);
    }
  }
  if (auto question = V.questionMark_D.lock()) {
    question->alpha = 0;
    rt::TransitionSpec tween;
    tween.to.alpha = 1;
    tween.time = ms;
    rt::app().loop().transition(question, tween);
  }
}

}  // namespace tessaly
