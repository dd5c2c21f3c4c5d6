/*
 * Holds the shared UiState; a reset assigns a fresh default value.
 */
#include "ui/ui_state.h"

namespace tessaly {

UiState uiState;

void resetUiState() { uiState = UiState{}; }

}  // namespace tessaly
