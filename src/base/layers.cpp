/*
 * Builds and removes two full-screen layers, each a touch-swallowing rectangle and a centred label
 * in a new group. The group's handle goes into screenGroups and the label's into baseState, where
 * other code can reach them. Showing a layer first removes the one of its kind already up, so a
 * second call replaces it.
 */
#include "base/layers.h"

#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

// `font` counts from 1, as index 0 of the font list is unused, and the list must be filled before
// this call. The label starts at y 0; the caller moves it.
std::shared_ptr<rt::Text> centredText(rt::Group* group, const std::string& text, int font, rt::Color colour) {
  auto& display = rt::app().display();
  auto t = display.newText(group, text, static_cast<float>(layoutUnits.MW), 0,
                           {layoutUnits.fonts[static_cast<std::size_t>(font)],
                            static_cast<float>(layoutUnits.mainFontSize), 0, rt::TextAlign::Center});
  t->anchorX = 0.5f;
  t->fill = rt::Paint::solid(colour);
  return t;
}

std::shared_ptr<rt::Rect> fullScreen(rt::Group* group, rt::Color colour) {
  auto r =
      rt::app().display().newRect(group, 0, 0, static_cast<float>(layoutUnits.W), static_cast<float>(layoutUnits.H));
  r->fill = rt::Paint::solid(colour);
  r->onTouch = [](const rt::TouchEvent&) { return true; };  // swallows every touch
  return r;
}

}  // namespace

void pauseGame(const std::string& text) {
  screenGroups.G_pause.remove();
  auto group = rt::app().display().newGroup();
  group->name = "G_pause";
  screenGroups.G_pause = group;
  baseState.pauseBG_D = fullScreen(group.get(), layoutUnits.color4a);
  auto label = centredText(group.get(), text, 2, {1, 1, 1, 1});
  label->y = static_cast<float>(layoutUnits.H30);
  baseState.pause_D = label;
}

void unpauseGame() {
  screenGroups.G_pause.remove();
  baseState.pauseBG_D.reset();
  baseState.pause_D.reset();
}

void showPleaseWait(const std::string& text) {
  L_nowRemoveG_pleaseWait();
  zprint('B', "SHOW PLEASE WAIT:", text);
  auto group = rt::app().display().newGroup();
  group->name = "G_pleaseWait";
  screenGroups.G_pleaseWait = group;
  fullScreen(group.get(), {0, 0, 0, 0.8f});
  auto label = centredText(group.get(), text, 4, {1, 1, 0, 1});
  label->anchorY = 0.5f;
  // With the vertical anchor in the middle, a screen 1000 units high puts the label's centre at
  // 400.
  label->y = static_cast<float>(0.4 * layoutUnits.H);
  baseState.D_pleaseWait = label;
}

// Returns at once: until the step fires, the layer stays up and keeps taking touches.
void destroyG_pleaseWait() { go2(Step{1000, "remove please wait", L_nowRemoveG_pleaseWait}); }

void L_nowRemoveG_pleaseWait() {
  screenGroups.G_pleaseWait.remove();
  baseState.D_pleaseWait.reset();
}

}  // namespace tessaly
