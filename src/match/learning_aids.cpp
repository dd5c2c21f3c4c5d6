/*
 * Shows the player which words were missed and which answer was right. showMissedWordsThen makes
 * the hidden words of the open blanks visible, scrolls to the first and lays a transparent curtain
 * over the match; a tap or a timer then hides the words again and runs the continuation. The
 * ShownWord list carries the former look from showOpenBlanks to putBack, and the curtain in
 * matchState.missedWords_D doubles as the sign that a showing is on. markRightAnswer works apart
 * from this, with an outline that its own timer removes. Neither function asks learningAidsOn;
 * that is left to the caller.
 */
#include "match/learning_aids.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "ui/buttons.h"
#include "ui/keyboard_play.h"

namespace tessaly {

namespace {

// Collects the matches before removing them, because removeSelf alters the list of children being
// walked.
void removeNamed(rt::Group& group, const std::string& name) {
  std::vector<std::shared_ptr<rt::Node>> found;
  for (const auto& child : group.children()) {
    if (child->name == name) found.push_back(child);
  }
  for (const auto& node : found) node->removeSelf();
}

// One open blank while its word is shown, with what it looked like before.
struct ShownWord {
  rt::Ref<rt::Text> text;
  rt::Paint fill;
  rt::Ref<rt::Rect> blank, underline;
};

// A hidden text is the mark of an open blank. The list returned holds just the words that were
// hidden, so putBack can hide these again without touching blanks the player had filled.
std::vector<ShownWord> showOpenBlanks(PassageOnScreen& passage) {
  std::vector<ShownWord> shown;
  for (int position : matchState.wordBlankPositionsInLegalWords) {
    PassageWord* word = passage.wordOfLegal(position);
    rt::Text* text = word ? word->object.get() : nullptr;
    if (!text || text->visible) continue;  // filled already
    shown.push_back({word->object, text->fill, word->blank, word->underline});
    text->visible = true;
    text->fill = rt::Paint::solid(kMissedWordColour);
    text->toFront();
    if (auto* rect = word->blank.get()) rect->visible = false;
    if (auto* line = word->underline.get()) line->visible = false;
  }
  if (auto* question = matchState.questionMark_D.get()) question->visible = false;
  return shown;
}

// A long passage may have its first missed word scrolled out of view: it is brought in, a line
// below the top of the verses.
void scrollToFirstMissedWord(const PassageOnScreen& passage, const std::vector<ShownWord>& shown) {
  rt::Group* verses = matchState.G_showVerses.get();
  if (!verses || shown.empty()) return;
  float top = f(layoutUnits.H);
  for (const ShownWord& word : shown) {
    if (const rt::Text* text = word.text.get()) top = std::min(top, text->y);
  }
  const float line = f(matchState.display_lineHeight);
  // A word's y is counted within the verses group, so the group's own y is added to get its place
  // on screen. Nothing scrolls if the whole line already fits between versesTop and separatorY.
  const float onScreen = verses->y + top;
  if (onScreen >= passage.versesTop && onScreen + line <= passage.separatorY) return;
  // With versesTop = 100, a line of 40 and the word at 500, the group goes to -360 and the word
  // shows at 140. The cap at 0 keeps the verses from being pushed down: a word at 120 would ask
  // for 20 and gets 0.
  verses->y = std::min(0.0f, passage.versesTop + line - top);
}

// Each handle is checked, as the match and its words may have been removed while the showing was
// on.
void putBack(const std::vector<ShownWord>& shown) {
  for (const ShownWord& word : shown) {
    if (auto* text = word.text.get()) {
      text->visible = false;
      text->fill = word.fill;
    }
    if (auto* rect = word.blank.get()) rect->visible = true;
    if (auto* line = word.underline.get()) line->visible = true;
  }
  if (auto* question = matchState.questionMark_D.get()) question->visible = true;
}

// The whole screen takes the tap that cuts the moment short; Enter presses it as the main action.
std::shared_ptr<rt::Rect> addCurtain(rt::Group& match, float noteY) {
  auto& display = rt::app().display();
  auto curtain = display.newRect(&match, 0, 0, f(layoutUnits.W), f(layoutUnits.H));
  curtain->name = "missedWordsCurtain";
  curtain->keyboardName = "Go on";
  curtain->fill = rt::Paint::solid(0, 0, 0, 0);
  makeMainAction(*curtain);
  const float size = f(0.7 * layoutUnits.mainFontSize);
  auto note = display.newText(&match, "The missed words. Tap to go on.", f(layoutUnits.MW), noteY,
                              {layoutUnits.fonts[2], size});
  note->name = "missedWordsNote";
  note->anchorX = 0.5f;
  note->fill = rt::Paint::solid(kMissedWordColour);
  const rt::Vec2 box = note->boxSize();
  // The panel adds half a font size at each side and 0.3 of it above and below. At size 20 a note
  // of 300 by 24 gets a panel of 320 by 36 that starts 6 above noteY.
  auto panel = display.newRoundedRect(&match, f(layoutUnits.MW), noteY - size * 0.3f, box.x + size, box.y + size * 0.6f,
                                      size * 0.3f);
  panel->name = "missedWordsPanel";
  panel->anchorX = 0.5f;
  panel->fill = rt::Paint::solid(0.05f, 0.05f, 0.15f, 0.9f);
  note->toFront();
  // Brought to the front last, above the note and its panel, so that a tap on those reaches the
  // curtain too.
  curtain->toFront();
  return curtain;
}

}  // namespace

bool learningAidsOn() { return G.learningAids == 1.0; }

bool missedWordsShowing() { return matchState.missedWords_D.present(); }

void showMissedWordsThen(std::function<void()> next) {
  PassageOnScreen* passage = matchState.passage.get();
  rt::Group* match = screenGroups.G_match.get();
  // With nothing to show on, or a showing already on, next runs straight away, so the caller's
  // flow does not stall here. An empty next is allowed.
  if (!passage || !match || missedWordsShowing()) {
    if (next) next();
    return;
  }
  auto shown = std::make_shared<std::vector<ShownWord>>(showOpenBlanks(*passage));
  scrollToFirstMissedWord(*passage, *shown);
  const float noteY = passage->separatorY + f(layoutUnits.H02);
  auto curtain = addCurtain(*match, noteY);
  matchState.missedWords_D = curtain;
  // Shared by the copies of goOn that the tap and the timer hold: the first to come sets it and
  // the other does nothing. Without it next would run twice, and the following screen would be
  // opened twice.
  auto finished = std::make_shared<bool>(false);
  auto goOn = [shown, finished, next] {
    if (*finished) return;
    *finished = true;
    if (auto* group = screenGroups.G_match.get()) {
      for (const char* name : {"missedWordsNote", "missedWordsPanel"}) removeNamed(*group, name);
    }
    // The curtain goes before next runs, so missedWordsShowing() is false by then and next may
    // start another showing. next is called even if the match has gone.
    matchState.missedWords_D.remove();
    putBack(*shown);
    if (next) next();
  };
  fw_buttonTouch(
      curtain,
      [goOn](const rt::TouchEvent& e) {
        if (e.phase == rt::TouchPhase::Ended) goOn();
      },
      "Go on");
  go2(Step{kMissedWordsMs, "missedWordsShown", goOn});
}

void markRightAnswer() {
  rt::Group* answers = matchState.G_showAnswers.get();
  if (!answers || !matchState.currentBlank) return;
  const auto& positions = matchState.wordBlankPositionsInLegalWords;
  // Answer buttons are looked up by the place of their blank in the list of positions: with
  // positions 3, 8 and 12 and blank 8 current, k is 1. A blank that is not in the list, or has no
  // button at that index, gets no mark.
  const auto at = std::find(positions.begin(), positions.end(), *matchState.currentBlank);
  const auto k = static_cast<std::size_t>(at - positions.begin());
  if (at == positions.end() || k >= matchState.wordDisplayTextAsAnswerHilightes_D.size()) return;
  const rt::Rect* button = matchState.wordDisplayTextAsAnswerHilightes_D[k].get();
  if (!button) return;
  // Another call within the marking time replaces the earlier outline instead of adding a second.
  removeNamed(*answers, "rightAnswerMark");
  const rt::Bounds b = button->contentBounds();
  const float margin = f(layoutUnits.H005);
  auto mark = rt::app().display().newRoundedRect(answers, b.xMin - margin, b.yMin - margin, b.width() + 2 * margin,
                                                 b.height() + 2 * margin, f(layoutUnits.H02));
  mark->name = "rightAnswerMark";
  mark->fill = rt::Paint::solid(0, 0, 0, 0);
  mark->strokeColor = kMissedWordColour;
  mark->strokeWidth = std::max(f(layoutUnits.H005), 2.0f);
  // The timer holds the handle of its own mark, so one left over from an earlier answer cannot
  // take a newer mark away.
  rt::Ref<rt::Rect> gone = mark;
  rt::app().loop().after(kRightAnswerMarkMs, [gone]() mutable { gone.remove(); });
}

}  // namespace tessaly
