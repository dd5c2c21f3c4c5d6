/*
 * Takes groups held in V off the display, either a fixed handful at once or a larger set followed
 * by a step through go2. The second waits while either of the flags that groupsIn and groupsOut
 * set is non-empty.
 */
#include "base/clear_groups.h"

#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/variables.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

void clearMostGroups() {
  if (!V.exists) return;
  V.ad_D.remove();
  for (GroupRef* g : {&V.G_ad, &V.G_title, &V.G_intro, &V.G_disclaimer, &V.G_spin}) g->remove();
}

void clearAllGroupsAndOptionallyGoTo(std::function<void()> next) {
  if (!V.transitionInStatus.empty() || !V.transitionOutStatus.empty()) {
    // The lambda keeps its own copy of `next`, since this call's parameter is gone when the timer
    // fires.
    rt::app().loop().after(100, [next] { clearAllGroupsAndOptionallyGoTo(next); });
    return;
  }
  // The fields keep naming the removed groups, which then read as absent.
  for (GroupRef* g : {&V.G_message, &V.G_splash, &V.G_disclaimer, &V.G_title, &V.G_spin, &V.G_tutorial, &V.G_emailReg,
                      &V.G_icons, &V.G_pause, &V.G_connect, &V.G_progress, &V.G_intro, &V.G_match}) {
    if (auto group = g->get()) group->removeSelf();
  }
  zprint('a', "CLEARED GROUPS");
  if (next) go2(Step{1, "after clearing", next});
}

}  // namespace tessaly
