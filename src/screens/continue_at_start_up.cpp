/*
 * Takes the ad down at once and picks the next screen in a go2 step, from the values that hold
 * when the step runs.
 */
#include "screens/continue_at_start_up.h"

#include <cstddef>

#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/screen_registry.h"
#include "runtime/core/trace.h"
#include "screens/ad_screen.h"
#include "screens/intro_screen.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"

namespace tessaly {

namespace {

constexpr std::size_t kVersesInBible = 31102;

}  // namespace

void continueAtStartUp() {
  zprint('T', "continueAtStartUp");
  rt::trace("screen", "continueAtStartUp");
  removeAd();
  go2(Step{1, "continueAtStartUp", [] {
             // Accepted terms win over a complete verse list, so the progress screen opens here
             // only while they are not accepted.
             if (G.agreeToTerms == "yes") {
               openScreen("titleScreen");
             } else if (P.size() >= kVersesInBible) {
               openScreen("progressAndRankingScreen");
             } else {
               gameIntro();
             }
           }});
}

}  // namespace tessaly
