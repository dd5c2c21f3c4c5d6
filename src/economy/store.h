#pragma once

namespace tessaly {

// Connects to the app store the build targets and loads the products; called once at start-up.
void products_init();

// True when this device has a store that can sell the bundles (their products loaded).
bool storeCanSell();

// Buys the bundle at `index` (1–5, in store order). Only offered where storeCanSell().
void products_purchase(int index);

}  // namespace tessaly
