#pragma once
// What the answers of the ranking reads do: the top player and the range around the player
// after each record update, and the live chain that ranks the players itself.
#include "online/db_answer.h"

namespace tessaly {

void getTopPlayerFromCronRankAnswer(const DBAnswer& answer);
void rankPlayersAndGetRangeAnswer(const DBAnswer& answer);
void rankPlayersAndReturnMyRankAnswer(const DBAnswer& answer);
void getTopPlayerAnswer(const DBAnswer& answer);
void get6playersAboveAnswer(const DBAnswer& answer);
void get2playersBelowAnswer(const DBAnswer& answer);

}  // namespace tessaly
