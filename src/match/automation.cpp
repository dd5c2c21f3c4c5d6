/*
 * Lets a passage answer itself, with one repeating timer for each answer. The steps share one mode
 * in matchState: the first to find it idle decides between a right and a wrong pick, and the step
 * whose answer fits makes the pick through answerTapped. The busy mode then holds the others back
 * until answerTapped sets it to idle. Reset comes before start for each new passage, because the
 * timers carry answer indexes of the old one.
 */
#include "match/automation.h"

#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "match/answer_words.h"
#include "match/match_state.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

// The order counts: a step keeps rescheduling itself while the mode is below kDone. kIdle has to
// stay 0, the value answerTapped writes.
enum Mode { kIdle = 0, kPickRight = 1, kPickWrong = 2, kBusy = 3, kDone = 4 };

bool answersCurrentBlank(std::size_t k) {
  return matchState.currentBlank && k < matchState.wordBlankPositionsInLegalWords.size() &&
         matchState.wordBlankPositionsInLegalWords[k] == *matchState.currentBlank;
}

// The last blank is never given a wrong pick.
bool fits(std::size_t k) {
  const bool current = answersCurrentBlank(k);
  if (matchState.automationButtonMode == kPickRight) return current;
  // With 6 blanks, once 5 picks are made only the current blank's answer fits. Before that any
  // other answer does, even a used one, since answerTapped lets those through in automation.
  if (matchState.automationButtonMode == kPickWrong)
    return matchState.automationBlanksFilled >= matchState.numberOfBlanks - 1 ? current : !current;
  return false;
}

void schedule(std::size_t k, double ms);

void step(std::size_t k) {
  // A message on screen holds back the picks, but the steps go on and resume them once it is gone.
  if (!screenGroups.G_message) {
    if (matchState.automationButtonMode == kIdle) {
      // With an accuracy of 10, ten right picks bring the counter to 10 and the next pick is
      // wrong; countWrong then sets it back to 0.
      const bool wrongTime = matchState.automationWordCounter >= matchState.automationAccuracy &&
                             matchState.automationBlanksFilled < matchState.numberOfBlanks - 1;
      matchState.automationButtonMode = wrongTime ? kPickWrong : kPickRight;
      zprint('A', wrongTime ? "It's time to get it wrong" : "It's time to get it right");
    }
    if (matchState.automationButtonMode != kBusy && fits(k)) {
      matchState.automationButtonMode = matchState.automationBlanksFilled == matchState.numberOfBlanks ? kDone : kBusy;
      ++matchState.automationBlanksFilled;
      ++matchState.automationWordCounter;
      // Kept with the step timers, so that a new layout also cancels a pick still on its way.
      matchState.automationTimers.push_back(rt::app().loop().after(200, [k] { answerTapped(static_cast<int>(k)); }));
    }
  }
  if (matchState.automationButtonMode < kDone) schedule(k, 400);
}

// The first slots of the list belong to the steps, one per answer, so each new timer replaces its
// own fired one. After a reset the list is empty and nothing is scheduled.
void schedule(std::size_t k, double ms) {
  if (k >= matchState.automationTimers.size()) return;
  matchState.automationTimers[k] = rt::app().loop().after(ms, [k] { step(k); });
}

}  // namespace

void resetAutomationMode() {
  for (rt::TimerId id : matchState.automationTimers) rt::app().loop().cancel(id);
  matchState.automationTimers.clear();
  matchState.automationButtonMode = kIdle;
  matchState.automationBlanksFilled = 0;
}

void startAutomation() {
  if (!processFlags.automationMode) return;
  // The slots must exist before the loop, as schedule refuses an index beyond the list.
  matchState.automationTimers.assign(static_cast<std::size_t>(matchState.numberOfBlanks), rt::TimerId{});
  for (std::size_t k = 0; k < matchState.automationTimers.size(); ++k) schedule(k, 1500);
}

}  // namespace tessaly
