/*
 * Plays the passage by itself when automation mode is on. Each answer has its own repeating timer,
 * and the first step whose answer fits the wanted kind of pick claims the turn by setting the busy
 * mode. The tap follows a moment later through answerTapped, which sets the mode back to idle.
 */
#include "match/automation.h"

#include "base/diagnostics.h"
#include "base/variables.h"
#include "match/answer_words.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

// answerTapped writes a plain 0 for idle, and step compares with kDone as the highest value, so
// these numbers must keep their order.
enum Mode { kIdle = 0, kPickRight = 1, kPickWrong = 2, kBusy = 3, kDone = 4 };

bool answersCurrentBlank(std::size_t k) {
  return V.currentBlank && k < V.wordBlankPositionsInLegalWords.size() &&
         V.wordBlankPositionsInLegalWords[k] == *V.currentBlank;
}

// The last blank is never given a wrong pick.
bool fits(std::size_t k) {
  const bool current = answersCurrentBlank(k);
  if (V.automationButtonMode == kPickRight) return current;
  if (V.automationButtonMode == kPickWrong)
    return V.automationBlanksFilled >= V.numberOfBlanks - 1 ? current : !current;
  return false;
}

void schedule(std::size_t k, double ms);

void step(std::size_t k) {
  // While a message is up nothing is picked, but the step still renews its timer, so play goes on
  // afterwards.
  if (!V.G_message) {
    if (V.automationButtonMode == kIdle) {
      // With an accuracy of 5, five picks pass and the sixth is meant to be wrong; countWrong then
      // sets the counter back to 0.
      const bool wrongTime =
          V.automationWordCounter >= V.automationAccuracy && V.automationBlanksFilled < V.numberOfBlanks - 1;
      V.automationButtonMode = wrongTime ? kPickWrong : kPickRight;
      zprint('A', wrongTime ? "It's time to get it wrong" : "It's time to get it right");
    }
    if (V.automationButtonMode != kBusy && fits(k)) {
      V.automationButtonMode = V.automationBlanksFilled == V.numberOfBlanks ? kDone : kBusy;
      // Counts picks, right and wrong alike, when they are queued and not when they are judged.
      ++V.automationBlanksFilled;
      ++V.automationWordCounter;
      // Kept with the step timers, so that a new layout also cancels a pick still on its way.
      V.automationTimers.push_back(rt::app().loop().after(200, [k] { answerTapped(static_cast<int>(k)); }));
    }
  }
  // 400 ms is longer than the 200 ms of a pick, so the tap is due before this answer's next step.
  if (V.automationButtonMode < kDone) schedule(k, 400);
}

void schedule(std::size_t k, double ms) {
  // The first slots hold one step timer per answer, with queued picks behind them. After a reset
  // the list is empty, so nothing is scheduled until startAutomation sizes it again.
  if (k >= V.automationTimers.size()) return;
  V.automationTimers[k] = rt::app().loop().after(ms, [k] { step(k); });
}

}  // namespace

void resetAutomationMode() {
  for (rt::TimerId id : V.automationTimers) rt::app().loop().cancel(id);
  V.automationTimers.clear();
  // V.automationWordCounter is not reset here, so the count towards the next mistake carries on
  // into the next passage.
  V.automationButtonMode = kIdle;
  V.automationBlanksFilled = 0;
}

void startAutomation() {
  if (!processFlags.automationMode) return;
  // The list gets its size first, because schedule ignores an index beyond it.
  V.automationTimers.assign(static_cast<std::size_t>(V.numberOfBlanks), rt::TimerId{});
  for (std::size_t k = 0; k < V.automationTimers.size(); ++k) schedule(k, 1500);
}

}  // namespace tessaly
