#pragma once
// The bounds of the ranking reads around the player (get6playersAbove, get2playersBelow),
// computed when the command is sent.
namespace tessaly {

// Height of one row of the ranking table; the fetch sizes follow from it.
double rankingRowHeight();
// R: the player's rank as a number, 25000 when it is not one.
double rankBound();
// N: how many players above the player to read.
int playersAboveLimit();
// M: how many players from the player's rank down to read.
int playersBelowLimit();

}  // namespace tessaly
