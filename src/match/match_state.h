#pragma once
// The match: the passage, its blanks, answer words, countdown and power-ups.
// Part of V (flow/variables.h); resetMatchState sets it back to these defaults at every start.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/display_refs.h"
#include "runtime/anim/transitions.h"
#include "runtime/core/clock.h"
#include "runtime/display/geometry.h"
#include "runtime/display/node.h"

namespace tessaly {

// The words of the passage on screen (match/passage_on_screen.h).
struct PassageOnScreen;

struct MatchState {
  std::string appName;
  std::string answeredRightMusic, timesUpMusic;  // the match's own music

  // Match: the passage on screen and its blanks. Positions in the legal-word list count from 0.
  std::shared_ptr<PassageOnScreen> passage;
  int maxNumberOfVersesDisplayed = 0;
  double display_spaceWidth = 0, display_lineHeight = 0, display_questionWidth = 0;
  double verseDisplayWidth = 0, verseDisplayIndent = 0, verseDisplayHeight = 0;
  std::optional<int> lastGoodVerseToEnd;  // unset until the first layout of a start
  int endingVerse = 0;
  std::string currentVersesTitleText;
  double currentVersesTitleFontsize = 0;
  int totalNumberOfWordsDisplayed = 0;
  int numberOfBlanks = 0;
  std::vector<int> wordBlankPositionsInLegalWords;  // the blank list, in text order
  std::optional<int> currentBlank;
  NodeRef questionMark_D;
  NodeRef missedWords_D;  // learning aids: the curtain over a passage showing its missed words
  // A review round plays these missed verses ("book:chapter:verse"), the first now, one a passage.
  std::vector<std::string> reviewVerses;
  bool reviewRound = false;
  std::vector<rt::Color> fillColors{{0, 0.5f, 0.5f, 1}, {0, 0.25f, 0.25f, 1}, {0.5f, 0, 0, 1},
                                    {0, 0.5f, 0, 1},    {0, 0.25f, 0, 1},     {0, 0, 0.5f, 1},
                                    {0, 0, 0.25f, 1},   {0.5f, 0.5f, 0, 1},   {0.25f, 0.25f, 0, 1}};
  int fillCounter = 1;
  std::vector<rt::Color> colorsFilled;  // each blank's fill, in blank order
  std::vector<std::string> dontBlankTheseWords{
      "A",         "a",     "And",    "and",   "are",  "as",     "at",    "be",    "because", "been", "but",
      "can",       "can't", "come",   "could", "did",  "didn't", "do",    "don't", "for",     "from", "get",
      "got",       "had",   "have",   "here",  "how",  "In",     "in",    "is",    "It",      "it",   "just",
      "let",       "Let",   "not",    "of",    "okay", "on",     "or",    "out",   "really",  "so",   "some",
      "something", "that",  "that's", "The",   "the",  "then",   "There", "there", "this",    "to",   "was",
      "were",      "what",  "when",   "who",   "why",  "with",   "would", "-",     "?",       "—"};
  bool dontScrollWhenInitiallyShowingNewVerse = false;
  std::vector<std::string> wrongAnswers;  // words of the blanks that have cost a life in this passage
  GroupRef G_showVerses, G_showAnswers;
  NodeRef separator_D, rectBehindButtons_D, timerRect_D;
  double wordsFlyInTime = 750;

  // Match: answer words (by blank number, from 0), the bomb's dimming record, automation mode.
  std::vector<rt::Ref<rt::Text>> wordDisplayTextAsAnswers_D;
  std::vector<rt::Ref<rt::Rect>> wordDisplayTextAsAnswerHilightes_D;
  int howManyToAnswersToDim = 0;
  std::vector<int> positionsListToDim;
  int automationButtonMode = 0;  // 0 idle, 1 pick right, 2 pick wrong, 3 busy, 4 done
  int automationAccuracy = 10, automationWordCounter = 0, automationBlanksFilled = 0;
  std::vector<rt::TimerId> automationTimers;

  // Match screen: the countdown and the power-ups.
  int countdownTimer = 0, maxCountDownTimer = 0;
  bool addToScoreOnCountdown = false;  // the end-of-passage bonus run
  rt::TimerId countdownTimerCallHandle;
  bool matchScreenEnding = false;
  NodeRef timer_D, timer_C;
  double timeUntilNextCountdown = 1000;
  rt::TransitionId timerTransition, timerCircleTransition;
  bool pauseCountdownTimer = false, hourglassRecommendation = false, timeRanUp = false;
  bool readMode = false, boltClicked = false;
  int costOfBiblePowerUp = 3, costOfTimePowerUp = 5, costOfBombPowerUp = 7, costOfBoltPowerUp = 10;

  // Match: the continue button, and the screens the match hands over to or takes down.
  GroupRef G_continue, currentContinueButtonGroup;
  NodeRef continue_C, continueCircles_D;
  rt::TransitionId continueTransition;
  std::string cameToTutorialPaneFrom;  // "Title" or "FBonTitleScreen"

  // Rating and sharing.
  bool askForRatingNotMoreThanOncePerSession = false;
  std::string gotoURL;  // the page gotoURL opens next

  std::string typedLetters;  // the match: letters typed to narrow the answer words
};

extern MatchState matchState;

void resetMatchState();

}  // namespace tessaly
