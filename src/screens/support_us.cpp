/*
 * Shows a request for support with the answers Maybe and No, then sends the player on. The lines
 * and bars are built unseen, in a group placed below the screen, and fade in on a fixed timetable
 * after the group is brought in. Where to go next is read from
 * screensState.goHereAfterSupportUsScreen, which has to be set before this screen is left; when it
 * is empty the title screen is used. Answers are kept in G.supportUs and saved.
 */
#include "screens/support_us.h"

#include <array>
#include <memory>
#include <vector>

#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "economy/store.h"
#include "online/access_db.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

// The four lines start to fade in at 500, 2500, 4500 and 6500 ms, each taking one second.
constexpr double kFirstText = 500, kTextGap = 2000, kFade = 1000;
constexpr double kPassedOver = 1000;  // ms: the prize wheel's own wait before the next match

void fadeIn(const std::shared_ptr<rt::Node>& node, double delay) {
  rt::TransitionSpec tween;
  tween.to.alpha = 1;
  tween.delay = delay;
  tween.time = kFade;
  rt::app().loop().transition(node, tween);
}

// The destination is copied for the move and cleared in a later step, at 50 against the move's 1,
// so it can still be read while the screen changes.
void continueAfterSupport() {
  const std::string next =
      screensState.goHereAfterSupportUsScreen.empty() ? "titleScreen" : screensState.goHereAfterSupportUsScreen;
  goToScreen(next, 1);
  go2(Step{50, "clearSupportDestination", [] { screensState.goHereAfterSupportUsScreen.clear(); }});
}

// Here the destination is cleared at once, which is possible because next is already a copy.
void goOnWithoutAsking() {
  const std::string next =
      screensState.goHereAfterSupportUsScreen.empty() ? "titleScreen" : screensState.goHereAfterSupportUsScreen;
  screensState.goHereAfterSupportUsScreen.clear();
  goToScreen(next, kPassedOver);
}

// Maybe replaces an earlier "NO". Pressing it again saves and sends nothing, as the value is
// already there. The destination is left set.
void maybePressed() {
  if (!(G.supportUs == "MAYBE")) {
    G.supportUs = "MAYBE";
    saveGame();
    sendCommandAfter(1, "updateMainGameVariables");
  }
  goToScreen("getMoreLivesAndGold", 1, {"Gold", "MaybeLater", "1"});
}

// "NO" is written only when no answer is stored, so an earlier "MAYBE" survives a later No.
void noPressed() {
  if (G.supportUs.text().empty()) {
    G.supportUs = "NO";
    saveGame();
    sendCommandAfter(1, "updateMainGameVariables");
  }
  continueAfterSupport();
}

void addBar(rt::Group& group, const char* label, float y, void (*pressed)()) {
  auto& display = rt::app().display();
  // The same formula gives barHeight in supportUsScreen, which places the bars; change both
  // together or they will overlap or drift apart.
  const float height = f(1.1 * layoutUnits.mainFontSize * 1.6);
  auto bar = display.newRoundedRect(&group, f(layoutUnits.W05), y, f(0.9 * layoutUnits.W), height, 0.25f * height);
  bar->name = std::string(label) + "Bar";
  bar->fill = rt::Paint::solid(layoutUnits.color2a);
  bar->strokeColor = layoutUnits.color0a;
  bar->strokeWidth = f(0.003 * layoutUnits.H);
  bar->alpha = 0;
  auto text = display.newText(&group, label, f(layoutUnits.MW), y + height / 2,
                              {layoutUnits.fonts[2], f(1.1 * layoutUnits.mainFontSize)});
  text->anchorX = text->anchorY = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 1);
  text->alpha = 0;
  // 500 + 4 * 2000 = 8500 ms, one gap after the last line begins.
  const double at = kFirstText + 4 * kTextGap;
  fadeIn(bar, at);
  fadeIn(text, at);
  fw_buttonTouch(
      bar,
      [pressed](const rt::TouchEvent& e) {
        if (e.phase == rt::TouchPhase::Ended) pressed();
      },
      label);
}

}  // namespace

void supportUsScreen(const std::string& origin) {
  if (!storeAvailable()) {
    // The prompt asks for a purchase that this device cannot make: the game goes on as it does
    // when no prompt is due, and no answer is recorded.
    zprint('T', "supportUsScreen from ", origin, " passed over: no store here");
    goOnWithoutAsking();
    return;
  }
  zprint('T', "supportUsScreen from ", origin);
  rt::trace("screen", "supportUsScreen " + origin);
  auto& display = rt::app().display();
  screenGroups.G_supportUs.remove();
  auto group = display.newGroup();
  group->name = "G_supportUs";
  // Starts a full screen height down, out of sight until the step at the end brings it in.
  group->y = f(layoutUnits.H);
  screenGroups.G_supportUs = group;
  const std::array<std::string, 4> lines{"This game is Ad Free.",
                                         "Zorvani needs your support to make quality Bible games.",
                                         G.buyer.number() == 1 ? "Will you consider supporting us again?"
                                                               : "Will you consider buying in-game gold to support us?",
                                         "We appreciate your consideration."};
  const float barHeight = f(1.1 * layoutUnits.mainFontSize * 1.6);
  // Counts up from the bottom margin: two bars and the gap between them. With H at 1000, H05 at
  // 50, H02 at 20 and bars 40 high, Maybe starts at 850 and No at 910.
  const float maybeY = f(layoutUnits.H - layoutUnits.H05) - 2 * barHeight - f(layoutUnits.H02);
  // At the main size the four lines can reach the bars on a narrow screen; they shrink until
  // they end above them.
  std::vector<std::shared_ptr<rt::Text>> texts;
  // Wrapping changes with the size, so each try lays out real texts, measures them and removes
  // them before the next. At 5 percent less each time, the 25th try is about 0.29 of the main size
  // and is kept whether it fits or not.
  for (double size = layoutUnits.mainFontSize;; size *= 0.95) {
    for (auto& t : texts) t->removeSelf();
    texts.clear();
    double y = layoutUnits.H10;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto text = display.newText(group.get(), lines[i], f(layoutUnits.MW), f(y),
                                  {layoutUnits.fonts[2], f(size), f(0.9 * layoutUnits.W), rt::TextAlign::Center});
      text->name = "supportLine" + std::to_string(i + 1);
      text->anchorX = 0.5f;
      text->fill = rt::Paint::solid(1, 1, 0);
      text->alpha = 0;
      y += text->boxSize().y + layoutUnits.H05;
      texts.push_back(text);
    }
    // y already includes a gap after the last line, which is taken off to get the true end of the
    // text.
    if (y - layoutUnits.H05 <= maybeY - layoutUnits.H02 || size < 0.3 * layoutUnits.mainFontSize) break;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) fadeIn(texts[i], kFirstText + static_cast<double>(i) * kTextGap);
  addBar(*group, "Maybe", maybeY, maybePressed);
  addBar(*group, "No", f(layoutUnits.H - layoutUnits.H05) - barHeight, noPressed);
  // The earlier screen's groups go out only now, in the same step that brings this one in. The
  // group is read from screenGroups when the step runs.
  go2(Step{kFirstText, "supportUsIn", [] {
             groupsOutReplacedBy("supportUsScreen");
             groupsIn(1, {{1, "G_supportUs", screenGroups.G_supportUs}});
           }});
}

}  // namespace tessaly
