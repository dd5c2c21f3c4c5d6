/*
 * Shares by copying the message, and the link on a second line if there is one, to the clipboard,
 * then reports in an alert whether that worked.
 */
#include "runtime/services/share_sheet.h"

#include <SDL.h>

#include "runtime/native/native.h"

namespace rt {

void DesktopShareSheet::share(const ShareContent& content, Done done) {
  const std::string text = content.link.empty() ? content.message : content.message + "\n" + content.link;
  const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
  const std::string title = copied ? "Copied to the Clipboard" : "Cannot Share";
  const std::string message = copied ? "The message and the link to the game are on the clipboard: paste them "
                                       "wherever you would like to share them."
                                     : std::string("The clipboard could not be reached: ") + SDL_GetError();
  // The callback outlives this call, so it owns `done` and its own copy of the result; the caller
  // hears back only once the alert is answered.
  native_.showAlert(title, message, {"OK"}, [copied, done = std::move(done)](const AlertAnswer&) {
    if (done) done(ShareOutcome{copied});
  });
}

}  // namespace rt
