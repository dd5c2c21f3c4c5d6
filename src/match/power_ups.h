#pragma once
// The four power-ups bought with gold: the Bible (read the passage in full), the hourglass (more
// time), the bomb (dim half of the wrong answers) and the bolt (fill every blank).

namespace tessaly {

// Their keys in uiState.iconGroups, left to right.
inline constexpr const char* kBibleIcon = "bible";
inline constexpr const char* kHourglassIcon = "hourglass";
inline constexpr const char* kBombIcon = "bomb";
inline constexpr const char* kBoltIcon = "bolt";

// Builds the four icons with their cost coins on the match screen.
void showPowerupIcons();
void slideInPowerupIcons();

// Brings the answers dimmed by the bomb back, and the bomb with them.
void restoreBombedAnswers();

// A full-screen white flash on top of the match screen for `ms`.
void flashScreen(double ms);

}  // namespace tessaly
