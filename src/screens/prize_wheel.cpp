/*
 * Shows the wheel, spins it once and pays the prize. The segment is drawn at the touch, before
 * anything moves, and the animation merely ends at the angle belonging to it. L_spin starts the
 * tweens and a timer that calls L_updateSpinButton again and again until the wheel is nearly at
 * rest; that method pays, and L_goHereAfterSpin picks the next screen. The steps share their
 * nodes, timers and angles through screensState, which spinScreen resets before it builds
 * anything.
 */
#include "screens/prize_wheel.h"

#include <cmath>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "economy/counters.h"
#include "economy/level_due.h"
#include "economy/wheel_prizes.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"
#include "ui/keyboard_play.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

constexpr double kSpinMs = 2200, kWatchMs = 17, kPegDegrees = 32;

// Tries three ways on, in this order: the support prompt, a level still due, the next match. The
// first that applies wins, so a due level waits while the prompt is shown.
void L_goHereAfterSpin() {
  const int interval = G.buyer.number() == 1 ? 15 : 5;
  const int level = static_cast<int>(G.level.number());
  // With level 10 the remainder is 0 for an interval of 5 but 10 for 15, so a gamer whose buyer
  // value is 1 goes on. The stored level keeps a second spin at the same level from asking again.
  const bool supportDue = level % interval == 0 && !(G.lastLevelRequestedSupport == static_cast<double>(level));
  // The support prompt is asked for by name; a build without it goes straight on to play.
  if (supportDue && findScreen("supportUsScreen")) {
    // Saved before the prompt opens, so the request is on record even if the game is closed while
    // it shows.
    G.lastLevelRequestedSupport = level;
    saveGame();
    screensState.goHereAfterSupportUsScreen = "matchScreen";
    openScreen("supportUsScreen", {"L_goHereAfterSpin"});
    return;
  }
  // A level left due after a skipped celebration gets its own screen and spin before play.
  if (const auto next = nextLevelUpDue()) {
    goToScreen("levelUpScreen", 1000, {std::to_string(*next)});
    return;
  }
  goToScreen("matchScreen", 1000);
}

// Pays before moving on, so the next screen is opened with the new total already counted.
void L_addTheGold(int amount) {
  addToGold(amount);
  L_goHereAfterSpin();
}

void L_addTheLives(int amount) {
  addToLives(amount, "prize wheel");
  L_goHereAfterSpin();
}

// One step of the watch on the spinning wheel: tilts the pointer, sounds the pegs, and either sets
// the next step or ends the spin and pays. If the wheel is gone the chain stops here, with nothing
// paid.
void L_updateSpinButton() {
  auto wheel = screensState.wheel_D.lock();
  if (!wheel) return;
  const double r = wheel->rotation;
  // The tilt repeats every 32 degrees of the way still to go: 50 degrees before the stop it is
  // -18, at 33 it is -1, and at 31 it has jumped to -31.
  const double angle = -std::fmod(r - screensState.endingRotation, kPegDegrees);
  for (const NodeRef& pointer : {screensState.spin_D, screensState.spinText_D}) {
    if (auto* node = pointer.get()) node->rotation = f(angle);
  }
  // A change of more than 16, half a peg's distance, is taken as such a jump: from -1 to -31 is
  // 30, so the sound plays.
  if (std::abs(angle - screensState.lastSpinRotation) > 16) playSound(audioState.s_metal);
  screensState.lastSpinRotation = angle;
  // The easing makes the last degrees very slow, so the spin counts as finished within 4 degrees
  // of the stop instead of waiting for an exact match of angles.
  if (std::abs(r - screensState.endingRotation) > 4) {
    screensState.spinWatcher = loop().after(kWatchMs, L_updateSpinButton);
    return;
  }
  for (const NodeRef& pointer : {screensState.spin_D, screensState.spinText_D}) {
    if (auto node = pointer.lock()) {
      rt::TransitionSpec back;
      back.to.rotation = 0;
      back.time = 75;
      loop().transition(node, back);
    }
  }
  screensState.spinResult = screensState.rdm;
  playSound(audioState.s_horn);
  const WheelPrize prize = wheelPrize(screensState.spinResult);
  zprint('$', "prize wheel: segment ", screensState.spinResult, " pays ", prize.gold, " gold, ", prize.lives, " lives");
  // A prize with gold in it pays the gold alone; lives are paid when the gold is 0.
  if (prize.gold > 0) {
    L_addTheGold(prize.gold);
  } else {
    L_addTheLives(prize.lives);
  }
}

// Moves a node up over the length of the spin. Without a rotation the tween leaves the angle
// alone, as the pointer and its label need, since L_updateSpinButton sets theirs meanwhile.
void rise(const NodeRef& ref, double by, std::optional<double> rotation) {
  auto node = ref.lock();
  if (!node) return;
  rt::TransitionSpec tween;
  tween.to.y = f(node->y - by);
  if (rotation) tween.to.rotation = f(*rotation);
  tween.time = kSpinMs;
  tween.easing = rt::Easing::OutCubic;
  loop().transition(node, tween);
}

// spinStatus is set here and cleared again in spinScreen, which is what limits a showing to one
// spin.
bool L_spin(const rt::TouchEvent& e) {
  if (e.phase != rt::TouchPhase::Began || screensState.spinStatus) return true;
  auto wheel = screensState.wheel_D.lock();
  if (!wheel) return true;
  screensState.spinStatus = true;
  loop().cancel(screensState.spinTransition);
  // The pulse may have been stopped at any size, so the hub is put back to full scale.
  if (auto* hub = screensState.spin_C.get()) hub->xScale = hub->yScale = 1;
  // Wheel and labels start from the same angle and get the same target, time and easing, so they
  // turn as one. A stop angle of 90 would make them turn 630 degrees.
  wheel->rotation = 720;
  if (auto* labels = screensState.wheelText_D.get()) labels->rotation = 720;
  auto& random = rt::app().random();
  screensState.rdm = drawWheelSegment(random);
  screensState.endingRotation = wheelStopAngle(screensState.rdm, random);
  // Rises only from the starting height; comparing whole units ignores the fraction lost when y is
  // kept as a float.
  const double by = std::floor(wheel->y) == std::floor(screensState.originalSpinY) ? screensState.spinYoffset : 0;
  rise(screensState.wheel_D, by, screensState.endingRotation);
  rise(screensState.wheelText_D, by, screensState.endingRotation);
  for (const NodeRef& node :
       {screensState.spin_D, screensState.spinText_D, screensState.standL_D, screensState.standR_D})
    rise(node, by, std::nullopt);
  rise(NodeRef(screensState.spin_C.lock()), by, std::nullopt);
  playSound(audioState.s_newselection, 0.5);
  screensState.lastSpinRotation = 0;
  screensState.spinWatcher = loop().after(kWatchMs, L_updateSpinButton);
  if (auto heading = screensState.bonusRound_D.lock()) {
    rt::TransitionSpec fade;
    fade.to.alpha = 0;
    fade.time = 550;
    loop().transition(heading, fade);
  }
  reportPage(14);
  return true;
}

std::shared_ptr<rt::Image> centredImage(rt::Group& group, const char* file, float side, const char* name) {
  auto image = rt::app().display().newImage(&group, file, f(layoutUnits.MW), f(screensState.originalSpinY), side, side);
  image->anchorX = image->anchorY = 0.5f;
  image->name = name;
  return image;
}

void buildStand(rt::Group& group) {
  // Width is a quarter of the height, so a height of 200 gives 50; the right half uses the same
  // size.
  auto& display = rt::app().display();
  // The halves stand at the screen's edges, so no part of them is cut off.
  const float height = f(0.25 * layoutUnits.H), width = height * 160.0f / 640.0f;  // the left half's proportions
  auto left = display.newImage(&group, "images/wheelstandleft.png", 0, f(screensState.originalSpinY), width, height);
  left->anchorY = 0.5f;
  left->name = "standLeft";
  screensState.standL_D = left;
  auto right = display.newImage(&group, "images/wheelstandright.png", f(layoutUnits.W), f(screensState.originalSpinY),
                                width, height);
  right->anchorX = 1;
  right->anchorY = 0.5f;
  right->name = "standRight";
  screensState.standR_D = right;
}

void buildHub(rt::Group& group) {
  auto& display = rt::app().display();
  auto pointer = centredImage(group, "images/spinnew.png", f(layoutUnits.W), "pointer");
  screensState.spin_D = pointer;
  auto label = display.newText(&group, "SPIN", f(layoutUnits.MW), f(screensState.originalSpinY),
                               {layoutUnits.fonts[3], f(0.72 * layoutUnits.mainFontSize)});
  label->anchorX = label->anchorY = 0.5f;
  label->fill = rt::Paint::solid(layoutUnits.colorSpinText);
  label->name = "spinLabel";
  screensState.spinText_D = label;
  auto hub = display.newCircle(&group, f(layoutUnits.MW - layoutUnits.W003),
                               f(screensState.originalSpinY - layoutUnits.H005), f(screensState.maxRadius));
  hub->anchorX = hub->anchorY = 0.5f;
  hub->fill = rt::Paint::solid(layoutUnits.colorSpinButton);
  hub->name = "hub";
  screensState.spin_C = hub;
  rt::TransitionSpec pulse;
  // Shrinks the hub from a radius of 0.085 of the width to 0.05 and back; maxRadius in spinScreen
  // holds the first number.
  pulse.to.xScale = pulse.to.yScale = f(0.05 / 0.085);
  pulse.time = 1000;
  pulse.easing = rt::Easing::ContinuousLoop;
  pulse.iterations = 0;
  screensState.spinTransition = loop().transition(hub, pulse);
}

}  // namespace

void spinScreen() {
  zprint('T', "spinScreen");
  rt::trace("screen", "spinScreen");
  screensState.maxRadius = 0.085 * layoutUnits.W;
  screensState.spinStatus = false;
  screensState.originalSpinY = layoutUnits.H - 0.52 * layoutUnits.W;
  // Half the way from the starting height to a quarter of the screen: with W 500 and H 1000 the
  // start is 740, the offset 245, and the wheel ends at 495.
  screensState.spinYoffset = (screensState.originalSpinY - 0.25 * layoutUnits.H) / 2;
  // A watch left from an earlier showing would otherwise run on against the new wheel.
  loop().cancel(screensState.spinWatcher);
  loop().cancel(screensState.spinTransition);
  screenGroups.G_spin.remove();
  groupsOutReplacedBy("spinScreen");

  auto group = rt::app().display().newGroup();
  group->name = "G_spin";
  group->alpha = 0;
  screenGroups.G_spin = group;
  buildStand(*group);
  auto wheel = centredImage(*group, "images/wheelnew.png", f(layoutUnits.W), "wheel");
  wheel->onTouch = L_spin;
  // Spun by a touch anywhere on it, so the keyboard's ring takes the whole wheel.
  wheel->keyboardFocusable = true;
  wheel->keyboardName = "Spin";
  makeMainAction(*wheel);
  screensState.wheel_D = wheel;
  screensState.wheelText_D = centredImage(*group, "images/wheeltext.png", f(0.9 * layoutUnits.W), "wheelLabels");
  auto heading = rt::app().display().newText(group.get(), "Bonus Round!", f(layoutUnits.MW), f(0.165 * layoutUnits.H),
                                             {layoutUnits.fonts[3], f(1.3 * layoutUnits.mainFontSize)});
  heading->anchorX = heading->anchorY = 0.5f;
  heading->fill = rt::Paint::solid(1, 1, 0);
  heading->name = "bonusRound";
  screensState.bonusRound_D = heading;
  buildHub(*group);
  showCloseButton("spinScreen", *group);
  groupsIn(1, {{0, "G_spin", screenGroups.G_spin}});
  if (auto* icons = screenGroups.G_icons.get()) icons->toFront();
  reportPage(13);

  if (processFlags.automationMode) {
    loop().after(2000, [] {
      // Plays the player's touch. L_spin's own checks make it do nothing if the wheel is gone or
      // already spun.
      rt::TouchEvent touch;
      touch.phase = rt::TouchPhase::Began;
      L_spin(touch);
    });
  }
}

}  // namespace tessaly
