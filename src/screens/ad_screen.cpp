#include "screens/ad_screen.h"

#include <algorithm>

#include "base/alerts.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "online/access_db.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/continue_at_start_up.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/keyboard_play.h"
#include "ui/outside_page.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

void showNoteAboutTheAd() {
  showAlert("Please Note",
            "The Ad you clicked on will take you to the download page of 'another' great Lumora brand game. Enjoy! "
            "But please, come back later to enjoy Tessaly!",
            {"Okay"}, [](const rt::AlertAnswer& answer) {
              if (answer.cancelled) {
                // Cancelling leaves the ad up, so touches must count again; after "Okay" the flag
                // stays set and further touches are ignored.
                processFlags.adTouchedAlready = false;
                return;
              }
              openOutsidePage("otherGameStoreAddress");
              go2(Step{1000, "close the ad", continueAtStartUp});
            });
}

// The picture is as tall as the screen and centred; it is as wide as the screen, but never
// wider than its own proportions allow.
double adPictureWidth() { return std::min(layoutUnits.W, 0.625 * layoutUnits.H); }

// The ad's ✕ is drawn in its picture's top-right corner: the right fifth of the picture and its
// top 7.5 %. On a portrait screen the picture spans the width and this is the screen's corner;
// on a wide one it follows the picture in from the screen's edge.
rt::Bounds closeCorner() {
  const double width = adPictureWidth(), right = layoutUnits.MW + width / 2;
  return {f(right - 0.2 * width), 0, f(right), f(0.075 * layoutUnits.H)};
}

}  // namespace

bool inAdCloseCorner(double x, double y) {
  const rt::Bounds corner = closeCorner();
  return x > corner.xMin && x <= corner.xMax && y < corner.yMax;
}

void adScreen(bool force) {
  if (screensState.firstAndOnlyAdDisplay && !force) return;
  rt::trace("screen", "adScreen");
  zprint('T', "adScreen force:", force);
  screensState.firstAndOnlyAdDisplay = true;
  removeAd();
  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = "G_ad";
  screenGroups.G_ad = group;
  auto backdrop = display.newRect(group.get(), 0, 0, f(layoutUnits.W), f(layoutUnits.H));
  backdrop->name = "adBackdrop";
  backdrop->fill = rt::Paint::solid(layoutUnits.color2a);
  backdrop->onTouch = [](const rt::TouchEvent&) { return true; };  // nothing under the ad reacts
  auto picture = display.newImage(group.get(), "images/lmvqx-portrait-ad.jpg", f(layoutUnits.MW), 0,
                                  f(adPictureWidth()), f(layoutUnits.H));
  picture->anchorX = 0.5f;
  picture->name = "ad";
  picture->onTouch = [](const rt::TouchEvent& e) {
    adTouch(e);
    return true;
  };
  baseState.ad_D = picture;
  // The close corner as a target of its own, unseen: the keyboard's ring and Escape reach it,
  // and a touch there goes to the ad's own handler as before.
  const rt::Bounds area = closeCorner();
  auto corner = display.newRect(group.get(), area.xMin, area.yMin, area.width(), area.height());
  corner->name = "adCloseCorner";
  corner->keyboardName = "Close";
  corner->keyboardFocusable = true;
  makeLastStop(*corner);
  corner->alpha = 0;
  corner->hitTestable = true;
  corner->onTouch = [](const rt::TouchEvent& e) {
    adTouch(e);
    return true;
  };
  uiState.close_D = corner;
  group->toFront();

  screenGroups.G_title.remove();
  reportPage(1);
  if (processFlags.automationMode) {
    rt::app().loop().after(1000, [] {
      if (!screenGroups.G_ad) return;
      rt::TouchEvent release;
      release.phase = rt::TouchPhase::Ended;
      const rt::Bounds closing = closeCorner();
      release.x = (closing.xMin + closing.xMax) / 2;
      release.y = (closing.yMin + closing.yMax) / 2;
      adTouch(release);
    });
  }
}

void adTouch(const rt::TouchEvent& touch) {
  if (touch.phase != rt::TouchPhase::Ended || processFlags.adTouchedAlready) return;
  // Set before acting, so a second release cannot start another step while the first is under way.
  processFlags.adTouchedAlready = true;
  if (inAdCloseCorner(touch.x, touch.y)) {
    zprint('T', "ad closed by its corner");
    continueAtStartUp();
    return;
  }
  if (G.clickedAd == "YES") {
    showNoteAboutTheAd();
    return;
  }
  // The first click is recorded and saved before the note appears; later clicks go straight to the
  // note.
  G.clickedAd = "YES";
  saveGame();
  sendCommandAfter(1, "updateMainGameVariables");
  go2(Step{1000, "note about the ad", showNoteAboutTheAd});
}

void removeAd() {
  baseState.ad_D.remove();
  screenGroups.G_ad.remove();
}

}  // namespace tessaly
