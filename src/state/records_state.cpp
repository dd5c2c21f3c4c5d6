/*
 * Holds the shared run-time values; a reset restores the struct's defaults.
 */
#include "state/records_state.h"

namespace tessaly {

RecordsState recordsState;

void resetRecordsState() { recordsState = RecordsState{}; }

}  // namespace tessaly
