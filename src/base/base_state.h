#pragma once
// The base layer's run-time state: the log, screen transitions, alerts and the pause layers.
// Part of V (flow/variables.h); resetBaseState sets it back to these defaults at every start.
#include <functional>
#include <string>
#include <vector>

#include "base/display_refs.h"
#include "runtime/native/native.h"

namespace tessaly {

struct BaseState {
  // True once initializeVariablesOnce has run for this start; the log filter reads it and the
  // log mode.
  bool exists = false;
  int zPrintMode = 1;

  // Transitions.
  int transitionTime = 450;
  std::string transitionInStatus, transitionOutStatus;  // "inProcess" or empty

  // The ad picture, and the pause and please-wait layers' contents.
  NodeRef ad_D;
  NodeRef pauseBG_D, pause_D, D_pleaseWait;

  // Alerts waiting their turn.
  struct QueuedAlert {
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(const rt::AlertAnswer&)> onDone;
  };
  std::vector<QueuedAlert> nativeAlerts;  // the first entry is the one on screen
};

extern BaseState baseState;

void resetBaseState();

}  // namespace tessaly
