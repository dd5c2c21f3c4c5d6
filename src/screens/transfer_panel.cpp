#include "screens/transfer_panel.h"

#include "base/variables.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

float f(double v) { return static_cast<float>(v); }

}  // namespace

TransferPanel newTransferPanel(const std::string& heading, const std::string& text) {
  closeTransferPanel();
  auto& display = rt::app().display();
  TransferPanel panel;
  panel.group = display.newGroup();
  panel.group->name = "G_transfer";
  V.G_transfer = panel.group;
  auto background = display.newRect(panel.group.get(), 0, 0, f(V.W), f(V.H));
  background->fill = rt::Paint::solid(V.color2a);
  background->onTouch = [](const rt::TouchEvent&) { return true; };

  auto title = display.newText(panel.group.get(), heading, f(V.MW), f(V.H10),
                               {V.fonts[5], f(1.1 * V.mainFontSize), f(0.9 * V.W), rt::TextAlign::Center});
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);
  panel.text = display.newText(panel.group.get(), text, f(V.MW), title->contentBounds().yMax + f(V.H03),
                               {V.fonts[2], f(0.8 * V.mainFontSize), f(0.86 * V.W), rt::TextAlign::Center});
  panel.text->anchorX = 0.5f;
  panel.text->name = "transferText";
  panel.text->fill = rt::Paint::solid(1, 1, 1);
  panel.below = panel.text->contentBounds().yMax + f(V.H04);
  return panel;
}

void closeTransferPanel() {
  if (auto field = V.transferCodeField.lock()) rt::app().native().removeTextField(field);
  V.G_transfer.remove();
}

}  // namespace tessaly
