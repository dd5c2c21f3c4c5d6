#pragma once
// Star fireworks: a fixed set of fireworks built once per start and borrowed for every burst,
// so that a volley only moves stars that already exist.
namespace tessaly {

// Fixes the number of fireworks, the stars of each and the burst radius for this device.
// The load-time work of the shared game code: only the first call of a run counts.
void sizeFireworksForDevice();

// Builds effectsState.G_stars with its fireworks (invisible, at the origin) unless it exists already.
void prepareFireworks();

// Bursts the next firework of the run-wide cycle with its centre at (x, y).
void showFirework(double x, double y);

// Ten bursts at random points within about a second, each after its own random delay.
void do10Fireworks();

}  // namespace tessaly
