#pragma once

namespace tessaly {

// Starts the look-up of the device's network address and country.
void getIPandCountry();

}  // namespace tessaly
