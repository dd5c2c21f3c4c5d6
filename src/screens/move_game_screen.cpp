/*
 * Opens a panel with a placeholder text, then asks the server for a transfer code. The answer
 * arrives later through showTransferCode or showTransferCodeProblem, which both replace the
 * placeholder by way of setCodeText. The link between the two halves is the group in screenGroups
 * and the text's name.
 */
#include "screens/move_game_screen.h"

#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "online/access_db.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/transfer_panel.h"
#include "state/gamer_record.h"
#include "ui/bar_button.h"

namespace tessaly {

namespace {

// `oneWord`: a code, made smaller rather than broken over two lines.
void setCodeText(const std::string& text, float size, bool oneWord) {
  // An answer that comes when the group is gone is dropped here.
  auto group = screenGroups.G_transfer.lock();
  if (!group) return;
  for (const auto& child : group->children()) {
    auto* shown = child->name == "transferCode" ? dynamic_cast<rt::Text*>(child.get()) : nullptr;
    if (!shown) continue;
    rt::TextStyle style = shown->style();
    style.size = size;
    style.width = oneWord ? 0 : f(0.9 * layoutUnits.W);
    shown->setText(text);
    // The text and style must be in place before the loop measures the box; each pass takes a
    // tenth off the size until the code fits in 86% of the width.
    shown->setStyle(style);
    while (oneWord && shown->boxSize().x > f(0.86 * layoutUnits.W)) shown->setSize(size *= 0.9f);
  }
}

}  // namespace

void moveGameScreen() {
  rt::trace("screen", "moveGameScreen");
  TransferPanel panel = newTransferPanel(
      "Move my game to another device",
      "On the new device, choose \"I have a transfer code\" and type this code. It works once, for 24 hours. "
      "Then your game lives there, and this device starts a new game.");
  auto& display = rt::app().display();
  // The body font, in capitals as the code is typed: no character of it looks like another.
  auto code = display.newText(
      panel.group.get(), "Getting your code…", f(layoutUnits.MW), panel.below,
      {layoutUnits.fonts[2], f(0.8 * layoutUnits.mainFontSize), f(0.9 * layoutUnits.W), rt::TextAlign::Center});
  code->anchorX = 0.5f;
  // setCodeText finds the text by this name, so the two must change together.
  code->name = "transferCode";
  code->fill = rt::Paint::solid(1, 1, 0);

  BarButtonParams done;
  done.group = panel.group.get();
  done.label = "Done";
  done.top = layoutUnits.H * 0.88;
  done.name = "transferDone";
  done.onRelease = closeTransferPanel;
  newBarButton(done);

  // No id, the text "0" and the number 0 count alike as no record, and no request is sent.
  if (G.DB_id.absent() || G.DB_id == "0" || G.DB_id == 0.0) {
    return showTransferCodeProblem("This device has no game on the server yet.");
  }
  accessDB(dbParams("createTransferCode"));
}

void showTransferCode(const std::string& code) { setCodeText(code, f(1.3 * layoutUnits.mainFontSize), true); }

void showTransferCodeProblem(const std::string& why) { setCodeText(why, f(0.7 * layoutUnits.mainFontSize), false); }

}  // namespace tessaly
