#pragma once
// The device's network address, country and location: asked of the location endpoint at every
// start and written into the player's server row.
#include "online/db_answer.h"

namespace tessaly {

// Sends getLocation after 1 ms.
void getIPandCountry();

void getLocationAnswer(const DBAnswer& answer);
void sendLocationAnswer(const DBAnswer& answer);

}  // namespace tessaly
