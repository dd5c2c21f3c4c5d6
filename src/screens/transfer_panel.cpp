/*
 * Builds and removes the full-screen panel of the transfer screens. A new panel first closes the
 * former one, so screenGroups.G_transfer holds one at a time; the caller then adds its own
 * controls to the returned group, from `below` downwards.
 */
#include "screens/transfer_panel.h"

#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"

namespace tessaly {

TransferPanel newTransferPanel(const std::string& heading, const std::string& text) {
  closeTransferPanel();
  auto& display = rt::app().display();
  TransferPanel panel;
  panel.group = display.newGroup();
  panel.group->name = "G_transfer";
  screenGroups.G_transfer = panel.group;
  auto background = display.newRect(panel.group.get(), 0, 0, f(layoutUnits.W), f(layoutUnits.H));
  background->fill = rt::Paint::solid(layoutUnits.color2a);
  background->onTouch = [](const rt::TouchEvent&) { return true; };

  auto title = display.newText(
      panel.group.get(), heading, f(layoutUnits.MW), f(layoutUnits.H10),
      {layoutUnits.fonts[5], f(1.1 * layoutUnits.mainFontSize), f(0.9 * layoutUnits.W), rt::TextAlign::Center});
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);
  // Hung from the heading's measured lower edge, so a heading that wraps pushes the text, and with
  // it `below`, further down.
  panel.text = display.newText(
      panel.group.get(), text, f(layoutUnits.MW), title->contentBounds().yMax + f(layoutUnits.H03),
      {layoutUnits.fonts[2], f(0.8 * layoutUnits.mainFontSize), f(0.86 * layoutUnits.W), rt::TextAlign::Center});
  panel.text->anchorX = 0.5f;
  panel.text->name = "transferText";
  panel.text->fill = rt::Paint::solid(1, 1, 1);
  panel.below = panel.text->contentBounds().yMax + f(layoutUnits.H04);
  return panel;
}

void closeTransferPanel() {
  // The native field is not a child of the group, so removing the group alone would leave it on
  // the screen.
  if (auto field = screensState.transferCodeField.lock()) rt::app().native().removeTextField(field);
  screenGroups.G_transfer.remove();
}

}  // namespace tessaly
