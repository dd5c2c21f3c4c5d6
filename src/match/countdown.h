#pragma once
// The countdown of a passage: its bar, number and warning circle, the hourglass hint, the
// time-out with its banner, and the end-of-passage bonus.

namespace tessaly {

// One step: takes a second off (unless paused) and schedules the next after `stepMs`. In bonus
// mode every step adds 0.15 points and reaching 0 is no time-out.
void showCountdown(double stepMs, bool bonus = false);
void doShowCountdownAgain();

// A purchase while the countdown steps (not in the bonus run) leaves at least 50 seconds.
void moreTimeAfterPurchase();

// Marks the passage as ending and fades the power-up icons away.
void removePowerupIcons();

}  // namespace tessaly
