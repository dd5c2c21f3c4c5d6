/*
 * Shows native alerts one at a time from the queue in V. The alert on screen stays at the front
 * until it is answered, so a queue of one after a push means that nothing else was showing. The
 * answer removes it and schedules the next.
 */
#include "base/alerts.h"

#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/variables.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

void showFirstAlert() {
  if (V.nativeAlerts.empty()) return;
  const auto& alert = V.nativeAlerts.front();
  zprint('m', "MESSAGE:", alert.title, ":", alert.message);
  // The queue belongs to this start: an answer arriving after a restart finds a fresh V.
  rt::app().native().showAlert(alert.title, alert.message, alert.buttons, [](const rt::AlertAnswer& answer) {
    if (V.nativeAlerts.empty()) return;
    // Moved out first, because the erase below destroys the entry. The action gets its own step,
    // scheduled ahead of the one for the next alert.
    AlertDone done = std::move(V.nativeAlerts.front().onDone);
    go2(Step{1, "alert answered", [done, answer] {
               if (done) done(answer);
             }});
    V.nativeAlerts.erase(V.nativeAlerts.begin());
    if (!V.nativeAlerts.empty())
      go2(Step{1, "next alert", showFirstAlert});
    else
      V.nativeAlerts.clear();
  });
}

}  // namespace

void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               AlertDone onDone) {
  zprint('m', "Show Alert Title:", title, ", Message:", message);
  V.nativeAlerts.push_back({title, message, buttons, std::move(onDone)});
  // Counted after the push: 1 means that this alert is alone and must be shown now. With more, the
  // answer to an earlier one brings it up.
  if (V.nativeAlerts.size() == 1)
    showFirstAlert();
  else
    zprint('m', "This show alert isn't done yet");
}

}  // namespace tessaly
