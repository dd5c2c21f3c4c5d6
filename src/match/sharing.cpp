/*
 * Sends the player out of the game to share it or to open a page, and lets the countdown run again
 * when sharing is over. Both ways of sharing clear matchState.pauseCountdownTimer in their
 * callback whatever the outcome; a new way out of either function must clear it too, or the
 * countdown stays paused.
 */
#include "match/sharing.h"

#include <filesystem>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "base/settings.h"
#include "identity/facebook.h"
#include "match/match_state.h"
#include "online/access_db.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "runtime/services/share_sheet.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

void fbShare(rt::Node* pressed) {
  playSound(audioState.s_newselection, 0.5);
  G.share = "Yes";
  // The button may be gone by the time the share ends, so the callback keeps a Ref and tests it
  // before use.
  rt::Ref<rt::Node> button = pressed ? pressed->shared_from_this() : nullptr;
  auto completion = [button](bool shared) {
    matchState.pauseCountdownTimer = false;
    if (auto* b = button.get()) b->enabled = true;
    if (shared) showAlert("SHARE", "Link Posted Successfully!", {"Ok"});
  };
  if (processFlags.simulator) {
    // Called with false so that the countdown and the button come back without a message of
    // success.
    completion(false);  // the simulator has no Facebook to post to
  } else {
    shareOnFacebook(completion, "");
  }
  saveGame();
  sendCommandAfter(1, "updateMainGameVariables");
}

void doDeviceShare() {
  auto& app = rt::app();
  auto& sheet = app.shareSheet();
  if (!sheet.available()) {
    // Nothing to share through: the paused countdown goes on once the player has read why.
    showAlert("Cannot Share - please check your network connection.", "", {"Okay"},
              [](const rt::AlertAnswer&) { matchState.pauseCountdownTimer = false; });
    return;
  }
  rt::ShareContent content;
  content.message = kShareMessage;
  content.link = settings().text("gameStoreLink");
  const auto picture = app.files().pathFor(kSharePicture, rt::Folder::Documents);
  std::error_code ec;
  // The error_code form of exists does not throw; if the file is absent or cannot be checked, the
  // message and link are shared without a picture.
  if (picture && std::filesystem::exists(*picture, ec)) content.picture = picture->string();
  zprint('T', "doDeviceShare, picture:", content.picture);
  sheet.share(content, [](const rt::ShareOutcome&) { matchState.pauseCountdownTimer = false; });
}

void gotoURL() {
  zprint('T', "gotoURL ", matchState.gotoURL);
  if (!matchState.gotoURL.empty()) rt::app().native().openURL(matchState.gotoURL);
}

}  // namespace tessaly
