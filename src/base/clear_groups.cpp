/*
 * Takes screens off the display, either a few at once or a longer list with a follow-up action.
 * The longer clearing first waits for any running transition by scheduling itself again.
 */
#include "base/clear_groups.h"

#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/screen_groups.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

void clearMostGroups() {
  if (!baseState.exists) return;
  baseState.ad_D.remove();
  for (GroupRef* g : {&screenGroups.G_ad, &screenGroups.G_title, &screenGroups.G_intro, &screenGroups.G_disclaimer,
                      &screenGroups.G_spin})
    g->remove();
}

void clearAllGroupsAndOptionallyGoTo(std::function<void()> next) {
  if (!baseState.transitionInStatus.empty() || !baseState.transitionOutStatus.empty()) {
    // The action is captured by value, since the caller's own may be gone by the time the timer
    // fires.
    rt::app().loop().after(100, [next] { clearAllGroupsAndOptionallyGoTo(next); });
    return;
  }
  // The fields keep naming the removed groups, which then read as absent.
  for (GroupRef* g : {&screenGroups.G_message, &screenGroups.G_splash, &screenGroups.G_disclaimer,
                      &screenGroups.G_title, &screenGroups.G_spin, &screenGroups.G_tutorial, &screenGroups.G_emailReg,
                      &screenGroups.G_icons, &screenGroups.G_pause, &screenGroups.G_connect, &screenGroups.G_progress,
                      &screenGroups.G_intro, &screenGroups.G_match}) {
    // A group that is already gone gives null and is skipped.
    if (auto group = g->get()) group->removeSelf();
  }
  zprint('a', "CLEARED GROUPS");
  if (next) go2(Step{1, "after clearing", next});
}

}  // namespace tessaly
