/*
 * Asks the player to agree to the Terms of Service and Privacy Policy. disclaimerScreen builds a
 * fresh group with the game heading, then the "Accept" bar, then the text block, because the block
 * is fitted into the room the other two leave. The finished group comes up from below through the
 * shared group transitions. Accepting, by touch or by the timer of the test modes, runs
 * acceptTerms, which stores the consent and leads on to connectScreen.
 */
#include "screens/terms_screen.h"

#include <algorithm>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "online/online_state.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/records_state.h"
#include "state/saved_files.h"
#include "ui/bar_button.h"
#include "ui/buttons.h"
#include "ui/game_heading.h"
#include "ui/keyboard_play.h"
#include "ui/outside_page.h"

namespace tessaly {

namespace {

// Holds even where "Accept" stands low enough to leave more room: on a height of 1000 the link
// must end at 885 or higher.
constexpr double kLowestLink = 0.885;  // of the height

// What the fitting loop needs of one attempt: the block, to throw it away, and the link, whose
// lower edge is measured and which gets the touch handler at the end.
struct TermsText {
  std::shared_ptr<rt::Group> block;
  std::shared_ptr<rt::Text> link;
};

// Each element hangs from the measured lower edge of the one above, so a line that wraps pushes
// the rest down and the link's yMax is the lower edge of the whole block. Only the text shrinks
// with `size`; the gaps stay.
TermsText layOutTerms(rt::Group& parent, float top, float size) {
  auto& display = rt::app().display();
  auto block = display.newGroup(&parent);
  block->name = "termsText";
  auto heading = display.newText(block.get(), "We\u2019ve updated our Terms", f(layoutUnits.MW), top,
                                 {layoutUnits.fonts[3], 0.75f * size, f(0.96 * layoutUnits.W), rt::TextAlign::Center});
  heading->anchorX = 0.5f;
  heading->fill = rt::Paint::solid(1, 1, 0);
  auto rule = display.newRect(block.get(), f(layoutUnits.MW), heading->contentBounds().yMax + f(layoutUnits.H01),
                              f(layoutUnits.MW), 2);
  rule->anchorX = 0.5f;
  rule->fill = rt::Paint::solid(1, 1, 0);
  auto paragraph = display.newText(block.get(),
                                   "   To continue playing, you need to confirm that you agree to our Terms of "
                                   "Service and Privacy Policy.",
                                   f(layoutUnits.W05), rule->contentBounds().yMax + f(layoutUnits.H03),
                                   {layoutUnits.fonts[4], size, f(layoutUnits.W90), rt::TextAlign::Left});
  paragraph->fill = rt::Paint::solid(1, 1, 1);
  auto link = display.newText(block.get(), "Terms of Service\nand Privacy Policy", f(layoutUnits.MW),
                              paragraph->contentBounds().yMax + f(layoutUnits.H03),
                              {layoutUnits.fonts[4], 0.9f * size, f(0.96 * layoutUnits.W), rt::TextAlign::Center});
  link->anchorX = 0.5f;
  link->name = "termsLink";
  link->fill = rt::Paint::solid(1, 1, 0);
  return {block, link};
}

// The consent must be in G before saveGame, or the saved record would lack it.
void acceptTerms() {
  playSound(audioState.s_newselection);
  G.agreeToTerms = "yes";
  reportPage(5);
  saveGame();
  screenGroups.G_disclaimer.remove();
  goToScreen("connectScreen", 1, {"L_pressedAgree"});
}

}  // namespace

void disclaimerScreen() {
  zprint('T', "disclaimerScreen");
  rt::trace("screen", "disclaimerScreen");
  auto& display = rt::app().display();
  screenGroups.G_disclaimer.remove();
  auto group = display.newGroup();
  group->name = "G_disclaimer";
  screenGroups.G_disclaimer = group;

  const bool notched = G.phoneHasNotch == "YES";
  const GameHeading heading = showGameHeading(group.get(), notched ? layoutUnits.H05 : layoutUnits.H01, -0.02);

  const bool raised = onlineState.isIOS == 1 || processFlags.simulator;
  BarButtonParams accept;
  accept.group = group.get();
  accept.label = "Accept";
  accept.font = 2;
  accept.width = 0.96 * layoutUnits.W;
  accept.onRelease = acceptTerms;
  const BarButton button = newBarButton(accept);
  makeMainAction(*button.bar);
  // Placed by its lower edge, so it can only be moved once it is built and its height is known.
  button.moveTo(f(layoutUnits.H - (raised ? layoutUnits.H05 : layoutUnits.H03)) - button.height());

  // The block shrinks until its link ends above the limit and clear of "Accept".
  const float top = heading.bottom() + f(layoutUnits.H03);
  // The stricter limit wins. With H = 1000 and H01 = 10, a bar at y 900 gives min(885, 890) = 885,
  // and a bar at 870 gives 860.
  const float lowest = std::min(f(kLowestLink * layoutUnits.H), button.bar->y - f(layoutUnits.H01));
  float size = f(1.35 * layoutUnits.mainFontSize);
  TermsText terms = layOutTerms(*group, top, size);
  // Each pass takes 5 % off, for instance 40, 38, 36.1. The old block goes first, or the attempts
  // would pile up in the group. At a size of 4 or less the loop stops even if the link is still
  // too low.
  while (terms.link->contentBounds().yMax > lowest && size > 4) {
    terms.block->removeSelf();
    size *= 0.95f;
    terms = layOutTerms(*group, top, size);
  }
  // Attached only now, because every attempt above makes a new link.
  fw_buttonTouch(
      terms.link,
      [link = terms.link.get()](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        // The player stays on this screen, so the link must take the next touch too.
        link->enabled = true;
        go2(Step{1, "terms page", [] { openOutsidePage("makerSiteAddress", "termsAndConditions/?from=game"); }});
      },
      "termsLink");

  group->y = f(layoutUnits.H);  // laid out in place, then it comes up from below
  groupsOutReplacedBy("disclaimerScreen");
  groupsIn(1, {{1, "G_disclaimer", screenGroups.G_disclaimer}});
  reportPage(4);

  if (recordsState.testAllVerses || processFlags.automationMode) {
    // The bar is held by a reference that may come back empty: if the screen has gone within the
    // second, or the bar is disabled, the terms are not accepted a second time.
    rt::app().loop().after(1000, [bar = rt::Ref<rt::Rect>(button.bar)] {
      if (auto* b = bar.get(); b && b->enabled) {
        b->enabled = false;
        acceptTerms();
      }
    });
  }
}

}  // namespace tessaly
