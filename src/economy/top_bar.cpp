/*
 * Draws the four counters from G in one row whose scale depends on how many characters they take.
 * displayIcons builds the nodes when the score text is gone, as placeholders without a real size
 * or place, and layOut then gives the parts their text, size and position from left to right, each
 * number's right edge deciding where the next icon starts. The node references and font measures
 * live in economyState, and uiState.bottomOfIcons records where the row ends.
 */
#include "economy/top_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "economy/economy_state.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

std::string whole(double v) { return logText(std::floor(v)); }

// The bar's width follows the digits shown: a long score or gold count makes every part smaller.
double characterBudget() {
  // Ten characters give 22, raised to 23; fifteen give 27, and the bar shrinks to match.
  const std::size_t digits = logText(G.score.number()).size() + logText(G.level.number()).size() +
                             logText(G.lives.number()).size() + logText(G.goldCoins.number()).size();
  return std::max(23.0, static_cast<double>(digits) + 12);
}

void build() {
  screenGroups.G_icons.remove();
  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = "G_icons";
  screenGroups.G_icons = group;
  auto icon = [&](const char* file, const char* name) {
    auto image = display.newImage(group.get(), file, 0, 0, 1, 1);
    image->name = name;
    return image;
  };
  auto number = [&](const char* name) {
    auto text = display.newText(group.get(), "", 0, 0, {layoutUnits.fonts[2], 1, 0, rt::TextAlign::Left});
    text->name = name;
    text->fill = rt::Paint::solid(1, 1, 1);
    // Centred on its height, so that layOut can line a number up with the middle of its icon.
    text->anchorY = 0.5f;
    return text;
  };
  economyState.emoji_D = icon("images/emoji.png", "scoreIcon");
  economyState.scoreTextObj_D = number("scoreText");
  economyState.level_D = icon("images/level.png", "levelIcon");
  economyState.levelTextObj_D = number("levelText");
  economyState.heart_D = icon("images/heart.png", "livesIcon");
  economyState.livesTextObj_D = number("livesText");
  economyState.goldCoin_D = icon("images/coin.png", "goldIcon");
  economyState.goldTextObj_D = number("goldText");
}

// Places every part from the left; returns the gold number's left edge.
float layOut() {
  const double top = G.phoneHasNotch == "YES" ? uiState.notchAddY : 0;
  economyState.topLineFontY = top;
  const double gap = layoutUnits.W / characterBudget();
  // A width of 320 and a budget of 23 give a gap of 13.9 and a font size of 20.
  economyState.topLineFontSize = std::floor(1.5 * gap);
  const float size = f(economyState.topLineFontSize);
  const float iconTop = f(top + layoutUnits.H005);
  const float middle = iconTop + size / 2;

  auto placeIcon = [&](const NodeRef& ref, float x, float height) {
    auto* image = static_cast<rt::Image*>(ref.get());
    if (!image) return;
    image->x = x;
    image->y = iconTop;
    image->width = size;
    image->height = height;
  };
  auto placeNumber = [&](const NodeRef& ref, const std::string& value, float x) {
    auto* text = static_cast<rt::Text*>(ref.get());
    if (!text) return x;
    // Text and size are set before boxSize is read, since the right edge returned here places the
    // next part.
    text->setText(value);
    text->setSize(size);
    text->x = x;
    text->y = middle;
    return x + text->boxSize().x;
  };

  float x = f(layoutUnits.W005);
  placeIcon(economyState.emoji_D, x, 0.8f * size);
  x = placeNumber(economyState.scoreTextObj_D, whole(G.score.number()), x + size) + f(gap);
  placeIcon(economyState.level_D, x, size);
  x = placeNumber(economyState.levelTextObj_D, whole(G.level.number()), x + size - f(layoutUnits.W003)) + f(gap);
  placeIcon(economyState.heart_D, x, size);
  x = placeNumber(economyState.livesTextObj_D, whole(G.lives.number()), x + size) + f(gap);
  placeIcon(economyState.goldCoin_D, x, size);
  placeNumber(economyState.goldTextObj_D, whole(G.goldCoins.number()), x + size);
  uiState.bottomOfIcons = top + size + layoutUnits.H005;
  // x is still the coin's left edge here, so one icon width further is where the gold number
  // starts.
  return x + size;
}

}  // namespace

void displayIcons() {
  if (!economyState.scoreTextObj_D) build();
  const float goldLeft = layOut();
  const double now = rt::app().loop().now();
  // Rebuilds at most once per 100 units of the loop's clock, and the second layout is not measured
  // again, so a bar that stays too wide cannot loop. At a width of 320 and font size 20 the limit
  // is a left edge of 268.
  if (goldLeft + economyState.topLineFontSize > 0.9 * layoutUnits.W && now - economyState.lastIconDisplayTime > 100) {
    zprint('i', "displayIcons: the bar runs too far right; built once more");
    economyState.lastIconDisplayTime = now;
    build();
    layOut();
  }
}

void displayIconsIfNotOnTitleScreen() {
  if (!screenGroups.G_title) displayIcons();
}

}  // namespace tessaly
