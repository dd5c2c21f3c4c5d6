/*
 * Draws the game's name, a small ringed R near its upper right corner and the subtitle directly
 * below, all into the caller's group. The mark and the subtitle are placed from the title's
 * measured bounds, so the title is built first. Texts and sizes come from uiState, which must be
 * filled in before showGameHeading runs.
 */
#include "ui/game_heading.h"

#include "base/layout_units.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "ui/ui_state.h"

namespace tessaly {

// Needs a heading returned by showGameHeading; in a default one the subtitle is null.
float GameHeading::bottom() const { return subtitle->contentBounds().yMax; }

GameHeading showGameHeading(rt::Group* group, double top, double shift) {
  auto& display = rt::app().display();
  GameHeading heading;
  heading.title = display.newText(group, uiState.gameTitle, f(layoutUnits.MW + shift * layoutUnits.W), f(top),
                                  {layoutUnits.fonts[5], f(uiState.gameTitleFontSize), 0, rt::TextAlign::Left});
  heading.title->anchorX = 0.5f;
  heading.title->name = "gameTitle";
  heading.title->fill = rt::Paint::solid(1, 1, 0);

  const rt::Bounds name = heading.title->contentBounds();
  const float radius = f(uiState.gameTitleFontSize * 0.17);
  heading.mark = display.newGroup(group);
  heading.mark->name = "registeredMark";
  auto circle = display.newCircle(heading.mark.get(), name.xMax + radius * 1.3f, name.yMin + radius * 1.6f, radius);
  circle->anchorX = circle->anchorY = 0.5f;
  circle->fill = rt::Paint::solid(0, 0, 0);
  circle->strokeColor = {1, 1, 0, 1};
  circle->strokeWidth = radius * 0.18f;
  auto r = display.newText(heading.mark.get(), "R", circle->x, circle->y,
                           {layoutUnits.fonts[2], radius * 1.4f, 0, rt::TextAlign::Center});
  r->anchorX = r->anchorY = 0.5f;
  r->fill = rt::Paint::solid(1, 1, 0);

  // Stays centred on MW even when shift moves the title sideways; only its height follows the
  // title.
  heading.subtitle = display.newText(group, uiState.gameSubtitle, f(layoutUnits.MW), name.yMax,
                                     {layoutUnits.fonts[4], f(uiState.gameSubtitleFontSize), 0, rt::TextAlign::Left});
  heading.subtitle->anchorX = 0.5f;
  heading.subtitle->name = "gameSubtitle";
  heading.subtitle->fill = rt::Paint::solid(1, 1, 1);
  return heading;
}

}  // namespace tessaly
