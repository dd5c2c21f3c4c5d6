/*
 * Builds and removes two kinds of layer, each a screen-sized rectangle that takes the touches with
 * a centred text added after it. The groups are kept in V, and each show function removes its
 * earlier layer first, so a repeated call replaces the layer instead of stacking another.
 */
#include "base/layers.h"

#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/variables.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

// `font` indexes V.fonts unchecked, so it must be in range. The text starts at y = 0, and callers
// move it down.
std::shared_ptr<rt::Text> centredText(rt::Group* group, const std::string& text, int font, rt::Color colour) {
  auto& display = rt::app().display();
  auto t = display.newText(
      group, text, static_cast<float>(V.MW), 0,
      {V.fonts[static_cast<std::size_t>(font)], static_cast<float>(V.mainFontSize), 0, rt::TextAlign::Center});
  t->anchorX = 0.5f;
  t->fill = rt::Paint::solid(colour);
  return t;
}

std::shared_ptr<rt::Rect> fullScreen(rt::Group* group, rt::Color colour) {
  auto r = rt::app().display().newRect(group, 0, 0, static_cast<float>(V.W), static_cast<float>(V.H));
  r->fill = rt::Paint::solid(colour);
  r->onTouch = [](const rt::TouchEvent&) { return true; };  // swallows every touch
  return r;
}

}  // namespace

void pauseGame(const std::string& text) {
  V.G_pause.remove();
  auto group = rt::app().display().newGroup();
  group->name = "G_pause";
  V.G_pause = group;
  V.pauseBG_D = fullScreen(group.get(), V.color4a);
  auto label = centredText(group.get(), text, 2, {1, 1, 1, 1});
  label->y = static_cast<float>(V.H30);
  V.pause_D = label;
}

void unpauseGame() {
  V.G_pause.remove();
  // Cleared along with the group, so that V does not go on holding parts of a removed layer.
  V.pauseBG_D.reset();
  V.pause_D.reset();
}

void showPleaseWait(const std::string& text) {
  L_nowRemoveG_pleaseWait();
  zprint('B', "SHOW PLEASE WAIT:", text);
  auto group = rt::app().display().newGroup();
  group->name = "G_pleaseWait";
  V.G_pleaseWait = group;
  fullScreen(group.get(), {0, 0, 0, 0.8f});
  auto label = centredText(group.get(), text, 4, {1, 1, 0, 1});
  label->anchorY = 0.5f;
  label->y = static_cast<float>(0.4 * V.H);
  V.D_pleaseWait = label;
}

// The timer acts on whatever layer V holds when it fires, including one shown during the wait.
void destroyG_pleaseWait() { go2(Step{1000, "remove please wait", L_nowRemoveG_pleaseWait}); }

void L_nowRemoveG_pleaseWait() {
  V.G_pleaseWait.remove();
  V.D_pleaseWait.reset();
}

}  // namespace tessaly
