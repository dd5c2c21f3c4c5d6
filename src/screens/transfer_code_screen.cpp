/*
 * Takes a transfer code from the player and sends it to the server. transferCodeScreen sets a
 * native text field and two bars on the shared transfer panel; the keyboard's submit and the
 * "Bring My Game Here" bar both run submit, which checks the code's shape and the server id first.
 * Refusals go through transferCodeRefused, which readies the screen for another try. The field is
 * shared through screensState.transferCodeField, and watchField removes it when the panel's group
 * goes.
 */
#include "screens/transfer_code_screen.h"

#include <cctype>

#include "base/alerts.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "identity/registration_fields.h"
#include "online/access_db.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "screens/transfer_panel.h"
#include "state/gamer_record.h"
#include "ui/bar_button.h"

namespace tessaly {

namespace {

constexpr std::size_t kCodeCharacters = 12;
constexpr double kWatchField = 50;  // ms between looks whether the screen is still up

rt::Native& native() { return rt::app().native(); }

void submit() {
  auto field = screensState.transferCodeField.lock();
  // The keyboard can submit as well as the bar, so a second submit while an alert is up is dropped
  // here.
  if (!field || native().alertShowing()) return;
  if (!looksLikeTransferCode(field->text())) {
    return transferCodeRefused("A transfer code has 12 letters and digits, like 7QKX-M2D9-RT4B.");
  }
  // The id may be absent, the text "0" or the number 0; each counts as not connected.
  if (G.DB_id.absent() || G.DB_id == "0" || G.DB_id == 0.0) {
    return transferCodeRefused("This device is not connected to the server yet. Please try again in a moment.");
  }
  // Stored before the call, since dbParams is given only the command's name. The text is kept as
  // typed, with its spaces and hyphens.
  onlineState.transferCode = field->text();
  native().setKeyboardFocus(nullptr);
  accessDB(dbParams("redeemTransferCode"));
}

// The native field stands above the game, outside the screen's group: it goes as soon as the
// screen does, whatever took the screen away (a restart clears every group).
void watchField() {
  // Looks again every 50 ms until the field or the group is gone, then stops by not scheduling
  // itself.
  auto field = screensState.transferCodeField.lock();
  if (!field) return;
  if (!screenGroups.G_transfer) {
    native().removeTextField(field);
    return;
  }
  rt::app().loop().after(kWatchField, watchField);
}

}  // namespace

// "7QKX-M2D9-RT4B" has 14 characters, of which the two hyphens are skipped, leaving 12: true. An
// empty text counts 0 and fails.
bool looksLikeTransferCode(const std::string& typed) {
  std::size_t characters = 0;
  for (const char c : typed) {
    if (c == ' ' || c == '-') continue;
    // The cast matters: a char may be negative for letters outside ASCII, and std::isalnum is
    // undefined for such values.
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    ++characters;
  }
  return characters == kCodeCharacters;
}

void transferCodeScreen() {
  rt::trace("screen", "transferCodeScreen");
  // Must come before the new field is stored, because building a panel closes the former one along
  // with the field found in screensState.
  TransferPanel panel = newTransferPanel(
      "I have a transfer code",
      "Type the code your other device shows under \"Move my game to another device\". Your game there comes to "
      "this device, in place of the game here.");
  const double x = layoutUnits.W * 0.15, width = layoutUnits.W70, height = layoutUnits.mainFontSize;
  auto field = createField(x, panel.below, width, height);
  field->onInput = [](const std::string& phase, rt::TextField&) {
    if (phase == "submitted") submit();
  };
  screensState.transferCodeField = field;
  native().setKeyboardFocus(field);
  // Started only when both field and group are in place; without the group it would remove the
  // field at once.
  watchField();

  BarButtonParams bring;
  bring.group = panel.group.get();
  bring.label = "Bring My Game Here";
  bring.top = panel.below + height + layoutUnits.H05;
  bring.name = "redeemTransferCode";
  bring.onRelease = submit;
  const BarButton bringButton = newBarButton(bring);

  BarButtonParams cancel;
  cancel.group = panel.group.get();
  cancel.label = "Cancel";
  cancel.top = bringButton.bottom() + layoutUnits.H03;
  cancel.name = "transferCancel";
  cancel.onRelease = closeTransferCodeScreen;
  newBarButton(cancel);
}

void transferCodeRefused(const std::string& why) {
  // The bar is revived only when the alert is answered. The panel may have been closed by then,
  // hence the check. The bar is found by the name transferCodeScreen gave it, so the two names
  // must stay the same.
  showAlert("Transfer Code", why, {"OK"}, [](const rt::AlertAnswer&) {
    auto group = screenGroups.G_transfer.lock();
    if (!group) return;
    for (const auto& child : group->children()) {
      auto* bar = child->name == "redeemTransferCode" ? dynamic_cast<rt::Rect*>(child.get()) : nullptr;
      if (!bar) continue;
      bar->enabled = true;  // and at rest again, as the bar buttons are once their owner enables them
      bar->fill = rt::Paint::solid(layoutUnits.color2a);
    }
    if (auto field = screensState.transferCodeField.lock()) native().setKeyboardFocus(field);
  });
}

void closeTransferCodeScreen() {
  // The keyboard is let go while the field still exists; closeTransferPanel then removes it.
  native().setKeyboardFocus(nullptr);
  closeTransferPanel();
}

}  // namespace tessaly
