#pragma once
// The three files that hold the whole saved state, in the documents folder:
//   game.json      the gamer record G as one object
//   progress.json  the progress list P as one list of verse texts
//   counters.json  the counters C as 66 whole numbers
//
// A file that exists but cannot be read as what it should hold is repaired, and kept aside
// (kept_aside.h) once its repair is on disk; what can be recovered is recovered, and the game
// goes on:
//   game.json      not an object (empty, not JSON, unreadable): the record starts empty and
//                  receives every default.
//   progress.json  the valid verse texts are kept in order; bad entries and repeats are
//                  dropped; from a file that is not a JSON list, every quoted verse text in it
//                  is recovered.
//   counters.json  missing, anything but 66 whole numbers from 0 to 998001, or counts that
//                  disagree with the list: recounted from P.
// Counters (other than 66 zeros) whose progress.json is missing are kept aside too, once the
// zeros of a new list have replaced them. A repair that cannot be written (a full disk) leaves
// the old file where it was, and the next start repairs it again.
#include "state/book_counters.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"

namespace tessaly {

inline constexpr const char* kGameFile = "game.json";
inline constexpr const char* kProgressFile = "progress.json";
inline constexpr const char* kCountersFile = "counters.json";

// Reads game.json into G; when there is none, G stays as it is and the next save creates it.
void loadGame();
// Writes G whole to game.json; false (logged, old file intact) when it cannot be written.
bool saveGame();
// Reads P and C; when there is no progress.json, writes an empty list and 66 zero counters.
void loadProgress();
// Writes P, then C (66 zeros when it does not exist yet).
bool saveProgress();
// C becomes 66 zeros and recordsState.countedVerses 0; nothing is saved.
void reset66bookCountersinC();

// Empties G, P and C (C no longer exists), for a restart and for tests.
void resetSavedState();

}  // namespace tessaly
