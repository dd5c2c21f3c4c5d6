/*
 * Draws the splash and the turning background that lies behind it. splashScreen makes a gradient
 * square outside its group, then the logo and notices inside G_splash, and calls
 * startMovingBackground before lifting its group to the front. startMovingBackground can also be
 * called by itself: it replaces the earlier rays group and starts the turn from a timer.
 */
#include "screens/splash_screen.h"

#include "audio/music.h"
#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "bible/shipped_text.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

const char* kRightsNotice = "© 2026 Zorvani. Lumora and Tessaly are trademarks of Zorvani. All rights reserved.";

// Leaves the text at y 0; the caller sets its place once it knows how much room is taken below.
std::shared_ptr<rt::Text> notice(rt::Group* group, const std::string& text) {
  auto t = rt::app().display().newText(
      group, text, f(layoutUnits.MW), 0,
      {layoutUnits.fonts[2], f(layoutUnits.mainFontSize * 0.5), f(0.95 * layoutUnits.W), rt::TextAlign::Center});
  t->anchorX = 0.5f;
  // With the anchor at the bottom, y is the lower edge, so a notice that wraps to more lines grows
  // upwards and stays on the screen.
  t->anchorY = 1;
  t->fill = rt::Paint::solid(1, 1, 1);
  return t;
}

}  // namespace

void splashScreen() {
  zprint('T', "splashScreen");
  rt::trace("screen", "splashScreen");
  auto& display = rt::app().display();
  // Without a stored "yes" no music is started here.
  if (G.agreeToTerms == "yes") playMusic(screensState.startGameMusic, -1);

  screensState.background_D.remove();
  const float side = f(1.25 * layoutUnits.H);
  auto background = display.newRect(nullptr, f(layoutUnits.MW), f(layoutUnits.MH), side, side);
  background->anchorX = background->anchorY = 0.5f;
  background->name = "splashBackground";
  background->fill = rt::Paint::linear({0, 0, 0.8f, 1}, {0, 0, 0.1f, 0.1f}, rt::Paint::Direction::Down);
  screensState.background_D = background;

  auto group = display.newGroup();
  group->name = "G_splash";
  screenGroups.G_splash = group;
  const float logoSize = f(3 * layoutUnits.mainFontSize);
  const bool notched = G.phoneHasNotch == "YES";
  auto maker =
      display.newText(group.get(), "Zorvani", f(layoutUnits.MW), f(layoutUnits.H20 + (notched ? layoutUnits.H06 : 0)),
                      {layoutUnits.fonts[1], logoSize, 0, rt::TextAlign::Left});
  maker->anchorX = 0.5f;
  maker->name = "makerLogo";
  maker->fill = rt::Paint::solid(1, 1, 0);
  // Measured after the anchor is set, because centring moves the logo's edges and the small mark
  // is placed at its right one.
  const rt::Bounds logo = maker->contentBounds();
  auto tm = display.newText(group.get(), "TM", logo.xMax, logo.yMin + logoSize * 0.25f,
                            {layoutUnits.fonts[2], f(layoutUnits.mainFontSize * 0.35), 0, rt::TextAlign::Left});
  tm->fill = rt::Paint::solid(1, 1, 0);

  float bottom = f(layoutUnits.H - layoutUnits.H05);
  // The translation notice appears only while no blanks have been attempted, and it pushes the
  // rights notice up. With bottom at 950, a notice 40 high and H05 at 50, the rights notice ends
  // at 860; otherwise it ends at 950.
  if (G.numberOfBlanksAttempted.number() == 0) {
    auto translation = notice(group.get(), shippedTextNotice(G.translation.text()));
    translation->name = "translationNotice";
    translation->y = bottom;
    bottom = translation->contentBounds().yMin - f(layoutUnits.H05);
  }
  auto rights = notice(group.get(), kRightsNotice);
  rights->name = "rightsNotice";
  rights->y = bottom;

  startMovingBackground();
  group->toFront();
}

void startMovingBackground() {
  auto& display = rt::app().display();
  screenGroups.G_rays.remove();
  auto rays = display.newGroup();
  rays->name = "G_rays";
  // The start clears it under its other name when it starts again.
  screenGroups.G_rays = rays;
  screenGroups.G_movingBackground = rays;
  // The group's origin is put at the middle of the screen, so children centred on 0, 0 are centred
  // there and the picture turns about that point. The dark square stands still.
  rays->x = f(layoutUnits.MW);
  rays->y = f(layoutUnits.MH);
  const float square = f(2.5 * layoutUnits.H);
  auto dark = display.newRect(rays.get(), 0, 0, square, square);
  dark->anchorX = dark->anchorY = 0.5f;
  dark->fill = rt::Paint::solid(0, 0, 0.35f);
  auto picture =
      display.newImage(rays.get(), kTurningBackgroundPicture, 0, 0, f(3 * layoutUnits.W), f(2 * layoutUnits.H));
  picture->anchorX = picture->anchorY = 0.5f;
  picture->name = "turningBackground";
  picture->fill = rt::Paint::none();
  rays->toBack();
  // Five seconds on, one very slow turn: a full turn anticlockwise and back.
  rt::Ref<rt::Image> turning = picture;
  // The timer holds only a weak reference. If the background is replaced within the five seconds,
  // lock gives nothing and the turn is not started.
  rt::app().loop().after(5000, [turning] {
    auto p = turning.lock();
    if (!p) return;
    rt::TransitionSpec tween;
    // The target is relative to the present angle, and 756000 ms is 12 minutes 36 seconds.
    tween.to.rotation = p->rotation - 360;
    tween.time = 756000;
    tween.easing = rt::Easing::ContinuousLoop;
    rt::app().loop().transition(p, tween);
  });
}

}  // namespace tessaly
