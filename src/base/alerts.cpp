/*
 * Shows alerts one at a time from a queue whose front entry is the one on screen. An answer
 * removes that entry, then its action and the next alert follow as separate later steps through
 * go2.
 */
#include "base/alerts.h"

#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

void showFirstAlert() {
  if (baseState.nativeAlerts.empty()) return;
  const auto& alert = baseState.nativeAlerts.front();
  zprint('m', "MESSAGE:", alert.title, ":", alert.message);
  // The queue belongs to this start: an answer arriving after a restart finds a fresh V.
  rt::app().native().showAlert(alert.title, alert.message, alert.buttons, [](const rt::AlertAnswer& answer) {
    if (baseState.nativeAlerts.empty()) return;
    // Taken out before the erase below destroys the entry; the deferred step owns it from here.
    AlertDone done = std::move(baseState.nativeAlerts.front().onDone);
    go2(Step{1, "alert answered", [done, answer] {
               if (done) done(answer);
             }});
    baseState.nativeAlerts.erase(baseState.nativeAlerts.begin());
    if (!baseState.nativeAlerts.empty())
      go2(Step{1, "next alert", showFirstAlert});
    else
      baseState.nativeAlerts.clear();
  });
}

}  // namespace

void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               AlertDone onDone) {
  zprint('m', "Show Alert Title:", title, ", Message:", message);
  baseState.nativeAlerts.push_back({title, message, buttons, std::move(onDone)});
  // A size of 1 means that no other alert is open or due, so this one must be shown now.
  if (baseState.nativeAlerts.size() == 1)
    showFirstAlert();
  else
    zprint('m', "This show alert isn't done yet");
}

}  // namespace tessaly
