#pragma once

namespace tessaly {

// Connects to the app store the build targets and loads the products; called once at start-up.
void products_init();

}  // namespace tessaly
