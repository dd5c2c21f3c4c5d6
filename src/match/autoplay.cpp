/*
 * Plays the game without a player by advancing the loop in short chunks and looking at the state
 * after each. The automation answers the blanks; this loop deals with what would hold it up,
 * namely the support prompt, the offer of lives and alerts. Progress is read from G.screensPlayed,
 * and the run ends at the wanted number of passages or when that count stands still too long. The
 * score, lives and other totals in the result are read from the records, so they include what was
 * there before the run.
 */
#include "match/autoplay.h"

#include <chrono>
#include <sstream>

#include "base/base_state.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "economy/counters.h"
#include "economy/daily_lives.h"
#include "economy/economy_state.h"
#include "effects/fireworks.h"
#include "match/reading_position.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/driver/driver.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "state/bible_tables.h"
#include "state/book_counters.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/saved_files.h"
#include "ui/message_window.h"

namespace tessaly {

namespace {

// Also how late the loop can notice a prompt, an alert or a finished passage.
constexpr double kChunkMs = 250;
constexpr double kStuckAfterMs = 600000;
constexpr double kWaitForTheOfferMs = 5000;

// Out of lives with nothing to trade, the player waits for the next day's free lives and plays
// on. A build without the daily lives yet keeps the offer's promise here, as they come: at once.
void comeBackTomorrow(rt::Runtime& app) {
  removeMessageWindow();
  screenGroups.G_connect.remove();
  // The clock is moved before the daily lives are asked for, so that they find a new day.
  app.loop().setWallClock(app.loop().wallClock() + std::chrono::hours(24));
  addLivesEveryDayIfZero();
  if (G.lives.number() < 1) {
    setLives(economyState.freeLivesTomorrow, "autoplay: the next day");
    saveGame();
  }
  openScreen("matchScreen");
}

}  // namespace

AutoplayResult autoplay(int passages) {
  auto& app = rt::app();
  processFlags.automationMode = true;
  app.display().setDefaultAnchor(0, 0);
  prepareFireworks();
  openScreen("matchScreen");

  AutoplayResult result;
  // The count may start above zero: from 40, a value of 43 means three passages completed in this
  // run.
  const double start = G.screensPlayed.number();
  double lastCompletion = app.loop().now();
  double completed = 0;
  // −1 stands for not on screen; otherwise the loop time at which the prompt or offer was first
  // seen.
  double offerSince = -1, supportSince = -1;
  rt::Driver driver(app);
  while (completed < passages) {
    app.loop().advance(kChunkMs);
    // The support prompt asks the player; this one answers "No" after a look.
    if (screenGroups.G_supportUs && baseState.transitionInStatus.empty()) {
      if (supportSince < 0) supportSince = app.loop().now();
      // The wait is about 20 chunks. Only an empty result from the tap clears the time, so a tap
      // that did not work is tried again in the next chunk.
      if (app.loop().now() - supportSince >= kWaitForTheOfferMs && driver.tap("No").empty()) supportSince = -1;
    } else {
      supportSince = -1;
    }
    // Out of lives on the offer, or on the connect screen where this device cannot register
    // by itself (no Facebook here): the player comes back the next day.
    if ((screenGroups.G_message || screenGroups.G_connect) && G.lives.number() < 1) {
      if (offerSince < 0) offerSince = app.loop().now();
      if (app.loop().now() - offerSince >= kWaitForTheOfferMs) {
        comeBackTomorrow(app);
        ++result.nextDays;
        offerSince = -1;
      }
    } else {
      // The five seconds must be unbroken: an offer that goes away, or a life gained, starts the
      // wait afresh.
      offerSince = -1;
    }
    auto& native = app.native();
    if (native.alertShowing()) {
      const auto buttons = native.topAlertButtons();
      // One alert is answered per chunk; one without buttons is left standing.
      if (!buttons.empty()) native.answerTopAlert(buttons.front());
    }
    const double now = G.screensPlayed.number() - start;
    if (now > completed) {
      completed = now;
      // Each completion restarts the ten-minute limit, so a long run is not stopped for its
      // length.
      lastCompletion = app.loop().now();
    } else if (app.loop().now() - lastCompletion > kStuckAfterMs) {
      result.stuck = true;
      break;
    }
  }
  result.passages = static_cast<int>(completed);
  result.playedMs = app.loop().now();
  result.versesRecorded = P.size();
  result.counterTotal = C.total();
  result.score = G.score.number();
  result.lives = G.lives.number();
  result.gold = G.goldCoins.number();
  result.accuracy = G.accuracy.number();
  result.position = readingPosition();
  return result;
}

std::string describe(const AutoplayResult& r) {
  std::ostringstream out;
  const auto& names = bibleTables.bookNames;
  // A book number outside the table prints as a question mark instead of reading past its end.
  const std::string book = r.position.book >= 0 && r.position.book < static_cast<int>(names.size())
                               ? names[static_cast<std::size_t>(r.position.book)]
                               : "?";
  out << "passages: " << r.passages << (r.stuck ? " (stopped: no passage completed for ten minutes of play)" : "")
      << "\n"
      << "verses recorded: " << r.versesRecorded << "\n"
      << "counters total: " << r.counterTotal << "\n"
      << "score: " << r.score << "\n"
      << "lives: " << r.lives << "\n"
      << "gold: " << r.gold << "\n"
      << "accuracy: " << r.accuracy << "\n"
      << "position: " << book << " " << r.position.chapter << ":" << r.position.verse << "\n"
      << "played: " << r.playedMs / 1000 << " s of game time\n"
      << "days waited for free lives: " << r.nextDays << "\n";
  return out.str();
}

}  // namespace tessaly
