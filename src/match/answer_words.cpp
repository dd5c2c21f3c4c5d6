/*
 * Builds the answer buttons under a passage and carries out what a release on one of them does.
 * Blank number k ties everything together: the labels, colours, texts, buttons and
 * wordBlankPositionsInLegalWords are indexed by it, and only the places on screen are shuffled.
 * The fixed layers are drawn first, then the answers are laid out, which moves the separator, and
 * then they may fly in. A release goes through answerTapped, which has it judged and passes it on
 * to fillRight or countWrong; the last right answer leads to finishPassage. Whether an answer can
 * still be used is kept solely in its button's opacity.
 */
#include "match/answer_words.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "bible/verse_lookup.h"
#include "economy/counters.h"
#include "effects/fireworks.h"
#include "match/answer_judging.h"
#include "match/answer_rows.h"
#include "match/completion.h"
#include "match/countdown.h"
#include "match/learning_aids.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "match/power_ups.h"
#include "match/read_passage_aloud.h"
#include "match/review_record.h"
#include "match/review_round.h"
#include "match/verse_display.h"
#include "online/access_db.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

// Must stay below the limit in isActive, or a used answer would count again.
constexpr float kUsed = 0.35f;
const rt::Color kDarkBlue{0, 0, 0.3f, 1};

rt::TextStyle answerFont() { return {layoutUnits.fonts[4], f(0.84 * layoutUnits.mainFontSize)}; }

std::shared_ptr<rt::Rect> band(rt::Group* group, const char* name, float y, float height, rt::Color colour) {
  auto rect = rt::app().display().newRect(group, 0, y, f(layoutUnits.W), height);
  rect->name = name;
  rect->fill = rt::Paint::solid(colour);
  return rect;
}

void placeSeparator(float y) {
  if (PassageOnScreen* passage = matchState.passage.get()) passage->separatorY = y;
  if (auto* line = matchState.separator_D.get()) line->y = y;
  const float below = y + f(layoutUnits.H003);
  for (const NodeRef* area : {&matchState.rectBehindButtons_D, &matchState.timerRect_D}) {
    if (auto* rect = static_cast<rt::Rect*>(area->get())) {
      rect->y = below;
      rect->height = f(layoutUnits.H) - below;
    }
  }
}

// Compared with a limit just under 1 instead of 1 itself, so that a rounding error in the opacity
// does not disable an answer.
bool isActive(const rt::Node& button) { return button.alpha > 0.99f; }

// Text and button get the same opacity, so isActive needs to look at the button only. An index
// outside the lists is ignored.
void setAnswerOpacity(std::size_t k, float alpha) {
  if (k < matchState.wordDisplayTextAsAnswers_D.size()) {
    if (auto* text = matchState.wordDisplayTextAsAnswers_D[k].get()) text->alpha = alpha;
  }
  if (k < matchState.wordDisplayTextAsAnswerHilightes_D.size()) {
    if (auto* button = matchState.wordDisplayTextAsAnswerHilightes_D[k].get()) button->alpha = alpha;
  }
}

// The counters go up before the accuracy is worked out from them: 10 right of 11 attempts is
// floor(909.09) ÷ 10 = 90.9. Review rounds never get here, so they leave the accuracy alone.
void countAttempt(bool right) {
  G.numberOfBlanksAttempted = G.numberOfBlanksAttempted.number() + 1;
  if (right) G.numberOfBlanksFilledCorrectly = G.numberOfBlanksFilledCorrectly.number() + 1;
  G.accuracy = accuracyPercent(G.numberOfBlanksFilledCorrectly.number(), G.numberOfBlanksAttempted.number());
  sendCommandAfter(1, "updateMainGameVariables");
}

void finishPassage() {
  zprint('v', "Passage finished: ", matchState.currentVersesTitleText);
  playSound(audioState.s_rightAnswer);
  playMusic(matchState.answeredRightMusic, 0, 0, 2000);
  do10Fireworks();
  removePowerupIcons();
  // A review stops the clock and ends here: no bonus, and the passage is not recorded as completed
  // a second time.
  if (inReviewRound()) {
    rt::app().loop().cancel(matchState.countdownTimerCallHandle);
    endReviewPassage(false);
    return;
  }
  // The bonus takes about one second to drain, so the 1500 ms below let it finish before the game
  // moves on.
  showCountdown(bonusStepMs(matchState.countdownTimer), true);
  completedVerseNowSaveProgressAndGotoNextVerseOrProgressScreen(1500);
}

// Fills the current blank with answer k, which must be the right and active one. The blank is
// unmarked and its word shown while it is still the current one; only then is the next blank
// selected.
void fillRight(std::size_t k, PassageOnScreen& passage) {
  restoreBombedAnswers();
  // Set after the bombed answers are restored, so the used opacity is the one that stays.
  setAnswerOpacity(k, kUsed);
  if (auto* rect = unmarkCurrentBlank().get()) rect->visible = false;
  if (PassageWord* word = passage.wordOfLegal(matchState.wordBlankPositionsInLegalWords[k])) {
    if (auto* text = word->object.get()) {
      text->visible = true;
      text->fill = rt::Paint::solid(1, 1, 0);
    }
    if (auto* line = word->underline.get()) line->visible = false;
  }
  if (!inReviewRound()) {
    addToScore(5);
    countAttempt(true);
  }
  // False means no blank is left, which is what ends the passage.
  if (selectNextBlank()) {
    playSound(audioState.s_rightAnswer);
  } else {
    finishPassage();
  }
}

void loseALife() {
  addToLives(-1, "wrongAnswer");
  countAttempt(false);
}

// The blank's word stands for the blank in wrongAnswers, since no two candidates of a passage are
// the same word. Automation can be wrong twice at one blank, hence the search before adding.
void countWrong(const std::string& blankWord) {
  if (std::find(matchState.wrongAnswers.begin(), matchState.wrongAnswers.end(), blankWord) ==
      matchState.wrongAnswers.end()) {
    matchState.wrongAnswers.push_back(blankWord);
  }
  // The automation starts a new run of right answers after each counted mistake.
  matchState.automationWordCounter = 0;
  playSound(audioState.s_wrongAnswerMusic);
  if (learningAidsOn() || inReviewRound()) markRightAnswer();
  if (inReviewRound()) return;  // a review takes no life and counts nothing
  // With the learning aids on and one life left, the loss waits for the missed words; with three
  // left, or without the aids, the life goes at once.
  const bool lastLife = livesLeftAfterLosses() <= 1;
  if (!learningAidsOn() || !lastLife) {
    loseALife();
    return;
  }
  // The passage ends with this answer: its missed words first, with the clock held, then the
  // life goes and the game goes on as it does without the aids.
  matchState.pauseCountdownTimer = true;
  recordPassageForReview(true);
  // The life is taken in the callback, after the clock is released. Until then answerTapped
  // refuses taps because missedWordsShowing holds.
  showMissedWordsThen([] {
    matchState.pauseCountdownTimer = false;
    loseALife();
  });
}

}  // namespace

// The order of creation is the order of drawing: the countdown bar covers the dark area, and the
// buttons added later lie over both. The separator and the two areas wait at the bottom edge until
// placeSeparator moves them.
void drawFixedLayers() {
  rt::Group* answers = matchState.G_showAnswers.get();
  const PassageOnScreen* passage = matchState.passage.get();
  if (!answers || !passage) return;
  const float top = passage->versesTop;
  const float line = f(layoutUnits.H003);
  band(answers, "coverAboveVerses", 0, top, kDarkBlue);
  band(answers, "lineAboveVerses", top, line, {1, 1, 0, 1});
  matchState.separator_D = band(answers, "separator", f(layoutUnits.H), line, {1, 1, 0, 1});
  matchState.rectBehindButtons_D = band(answers, "rectBehindButtons", f(layoutUnits.H), 0, kDarkBlue);
  matchState.timerRect_D = band(answers, "countdownBar", f(layoutUnits.H), 0, {0, 0.4f, 0, 1});
}

// The old lists are emptied before the checks, so an early return leaves no answer that could be
// tapped. numberOfBlanks must equal the number of blank positions, as the shuffled numbers index
// the labels.
void layOutAnswerWords() {
  matchState.wordDisplayTextAsAnswers_D.clear();
  matchState.wordDisplayTextAsAnswerHilightes_D.clear();
  rt::Group* answers = matchState.G_showAnswers.get();
  PassageOnScreen* passage = matchState.passage.get();
  if (!answers || !passage) return;
  auto& display = rt::app().display();
  const rt::TextStyle font = answerFont();
  const float unit = f(layoutUnits.W03);
  const int n = matchState.numberOfBlanks;

  std::vector<std::string> labels;
  for (int position : matchState.wordBlankPositionsInLegalWords) {
    const PassageWord* word = passage->wordOfLegal(position);
    // A word that is not found still gets an empty label, which keeps the later labels at their
    // own blank numbers.
    labels.push_back(removeLeadingAndTrailingPunctuationMarks(word ? word->text : ""));
  }
  // Turns a screen place into a blank number: with the order 2, 0, 1 the first place shows blank
  // 2's word, and its text and button are stored at index 2.
  const std::vector<int> order = screenOrder(n, rt::app().random());
  std::vector<float> widths;
  for (int k : order) widths.push_back(display.textEngine().layout(labels[static_cast<std::size_t>(k)], font).size.x);
  // The last value is the text top of the lowest row: with H = 1000, a font size of 40 and a unit
  // of 10 it is 870 − 40 − 10 = 820.
  const AnswerRowMetrics metrics{
      f(matchState.verseDisplayIndent),          unit, f(layoutUnits.W), font.size, f(matchState.display_lineHeight),
      f(0.87 * layoutUnits.H) - font.size - unit};
  const std::vector<AnswerPlace> places = layOutAnswerRows(widths, metrics);

  matchState.wordDisplayTextAsAnswers_D.resize(static_cast<std::size_t>(n));
  matchState.wordDisplayTextAsAnswerHilightes_D.resize(static_cast<std::size_t>(n));
  // The starting value gives the separator a place even when there are no answers; each button
  // higher up then raises it.
  float highestRow = metrics.firstRowY - unit;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto k = static_cast<std::size_t>(order[i]);
    const AnswerPlace& at = places[i];
    auto button =
        display.newRoundedRect(answers, at.buttonX, at.buttonY, at.buttonWidth, at.buttonHeight, f(layoutUnits.H02));
    button->name = "answerButton";
    // Plain answers: one colour for every button, so the word is matched and not its blank's colour.
    const bool mirrorsBlank = passage->colourScreen && k < matchState.colorsFilled.size() && !(G.plainAnswers == 1.0);
    button->fill = rt::Paint::solid(mirrorsBlank ? matchState.colorsFilled[k] : layoutUnits.color0a);
    button->strokeColor = layoutUnits.strokeColor2a;
    // A whole number of at least 1, so the outline never vanishes on small screens: H01 = 10 gives
    // floor(2.5) + 1 = 3.
    button->strokeWidth = std::floor(0.25f * f(layoutUnits.H01)) + 1;
    auto text = display.newText(answers, labels[k], at.textX, at.textY, font);
    text->name = "answer";
    text->fill = rt::Paint::solid(1, 1, 1);
    matchState.wordDisplayTextAsAnswers_D[k] = text;
    matchState.wordDisplayTextAsAnswerHilightes_D[k] = button;
    // The touch handler holds a plain pointer, because a shared one could make the button keep
    // itself alive through its own handler.
    rt::Rect* self = button.get();
    fw_buttonTouch(
        button,
        [self, k](const rt::TouchEvent& e) {
          if (e.phase != rt::TouchPhase::Ended) return;
          self->enabled = true;  // answers take any number of taps; their opacity says whether they count
          answerTapped(static_cast<int>(k));
        },
        "answer " + labels[k]);
    highestRow = std::min(highestRow, at.buttonY);
  }
  placeSeparator(highestRow - f(layoutUnits.H01));
}

// Takes the present x of each node as its goal, so it must run after the layout and with the nodes
// at rest. Text and button are moved by the same distance and stay together: on a screen 400 wide,
// an x of 150 starts at −250 for an even k.
void flyInAnswerWords() {
  const float w = f(layoutUnits.W);
  for (std::size_t k = 0; k < matchState.wordDisplayTextAsAnswers_D.size(); ++k) {
    // Answer 1 (counted from 1) comes from the left, answer 2 from the right, and so on.
    const float side = k % 2 == 0 ? -w : w;
    for (rt::Node* node : {static_cast<rt::Node*>(matchState.wordDisplayTextAsAnswers_D[k].get()),
                           static_cast<rt::Node*>(matchState.wordDisplayTextAsAnswerHilightes_D[k].get())}) {
      if (!node) continue;
      const float x = node->x;
      node->x += side;
      rt::TransitionSpec tween;
      tween.to.x = x;
      tween.time = matchState.wordsFlyInTime;
      tween.easing = rt::Easing::OutCubic;
      rt::app().loop().transition(node->shared_from_this(), tween);
    }
  }
}

// All checks come before the judging, so a refused tap changes nothing. The automation calls this
// from a timer, which is one more reason to check the index and the button here.
void answerTapped(int answer) {
  PassageOnScreen* passage = matchState.passage.get();
  const auto k = static_cast<std::size_t>(answer);
  if (!passage || answer < 0 || k >= matchState.wordDisplayTextAsAnswerHilightes_D.size()) return;
  const rt::Rect* button = matchState.wordDisplayTextAsAnswerHilightes_D[k].get();
  if (!button) return;
  const bool automation = processFlags.automationMode;
  const bool active = isActive(*button);
  // Once the passage is over (filled, bolted or out of time) no answer counts, not even in automation.
  if ((!active && !automation) || matchState.boltClicked || matchState.readMode || matchState.matchScreenEnding ||
      !matchState.currentBlank || missedWordsShowing()) {
    return;
  }

  const LegalWord& current = passage->legalWords[static_cast<std::size_t>(*matchState.currentBlank)];
  // Read before countWrong adds the word, so the first wrong answer at a blank is told from the
  // later ones.
  const bool wrongCounted = std::find(matchState.wrongAnswers.begin(), matchState.wrongAnswers.end(), current.word) !=
                            matchState.wrongAnswers.end();
  const TapOutcome outcome = judgeTap(matchState.wordBlankPositionsInLegalWords[k] == *matchState.currentBlank, active,
                                      wrongCounted, automation);
  zprint('v', "Answer ", answer + 1, " at blank \"", current.word, "\": ", static_cast<int>(outcome));
  sayAnswerResult(outcome == TapOutcome::Right, matchState.wordDisplayTextAsAnswers_D[k].get());
  switch (outcome) {
    case TapOutcome::Right: fillRight(k, *passage); break;
    case TapOutcome::WrongCounted:
      // Noted first, since countWrong may go straight on to recording the passage and showing its
      // missed words.
      noteMissedBlank(current);
      countWrong(current.word);
      break;
    case TapOutcome::RightUnusable: playSound(audioState.s_buzz); break;
    case TapOutcome::WrongAgain:
      playSound(audioState.s_buzz);
      if (learningAidsOn()) markRightAnswer();
      break;
  }
  // 0 is the automation's idle mode: this pick has been judged, and its next step may choose
  // another.
  matchState.automationButtonMode = 0;
}

// Looks at the button alone, not at whether the match is accepting taps; answerTapped checks that
// itself.
bool answerCounts(int answer) {
  const auto k = static_cast<std::size_t>(answer);
  if (answer < 0 || k >= matchState.wordDisplayTextAsAnswerHilightes_D.size()) return false;
  const rt::Rect* button = matchState.wordDisplayTextAsAnswerHilightes_D[k].get();
  return button && isActive(*button);
}

}  // namespace tessaly
