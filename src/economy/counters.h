#pragma once
// The four counters of the gamer record. Every change goes through these: the record is saved,
// the top bar refreshed and, while the bar is on screen, the change lands unit by unit with a
// flying coin, heart or level icon, followed by one server update once the last has landed.
#include <string>

namespace tessaly {

// Adds in steps of 1 (the rest whole), 20 ms apart; a step landing exactly on a multiple of 50
// earns one gold. Neither saves nor reports.
void addToScore(double amount);

// Also the test of every payment: a spending the player cannot afford changes nothing, opens the
// offer window for gold and returns false. Otherwise true at once, before any coin has moved.
bool addToGold(int amount);

// What a payment may spend now: the gold held less the coins of earlier payments still on their
// way out, which are spent though the bar still counts them.
double spendableGold();

void addToLives(int amount, const std::string& origin = "");

// The lives the player is left with once the hearts already on their way out have gone.
double livesLeftAfterLosses();

void addToLevel(int amount);

// Lands at once every unit still scheduled or flying, and saves: the game is being stopped or
// sent to the background, where it may never run the rest.
void landEverythingOnItsWay();

// Sets G.lives without saving.
void setLives(double value, const std::string& origin);

}  // namespace tessaly
