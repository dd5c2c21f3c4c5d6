/*
 * Answers the match's request to vibrate with a log line alone, so callers need no check.
 */
#include "match/pending_calls.h"

#include "base/diagnostics.h"
#include "base/screen_registry.h"
#include "identity/facebook.h"
#include "runtime/core/trace.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace tessaly::pending {

void vibrate() { zprint('T', "vibrate (no vibration on this device)"); }

}  // namespace tessaly::pending
