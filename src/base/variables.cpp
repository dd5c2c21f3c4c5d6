/*
 * Defines the run-time state and process flags that other code shares.
 */
#include "base/variables.h"

namespace tessaly {

Variables V;
ProcessFlags processFlags;

}  // namespace tessaly
