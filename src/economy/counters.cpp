/*
 * Changes the score, gold, lives and level in G, either at once or as timed units that fly between
 * the top bar and the bottom of the screen. Animated amounts are first booked in the on-their-way
 * counts of economyState, and each scheduled unit must claim its share there before it may change
 * G. landEverythingOnItsWay settles those counts in one go and zeroes them, so timers that fire
 * later find nothing to claim. A new kind of unit must keep this order of booking, claiming and
 * applying, or it could be paid twice.
 */
#include "economy/counters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "economy/economy_state.h"
#include "economy/flying_icon.h"
#include "economy/top_bar.h"
#include "online/access_db.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

// Takes one unit from what is still on its way; none left means a stop has landed it already.
bool takeUnit(int& onItsWay) {
  if (onItsWay <= 0) return false;
  --onItsWay;
  return true;
}

// However many units, a run lasts at most 5 s.
double unitInterval(int units) { return 250.0 * units > 5000 ? 5000.0 / units : 250; }

// The delay covers the whole run plus two intervals: four units at 250 ms start by 1000 ms, and
// the command follows at 1500 ms.
void updateAfterLastUnit(int units, double interval) {
  sendCommandAfter((units + 2) * interval, "updateMainGameVariables");
}

double gold() { return G.goldCoins.number(); }
double lives() { return G.lives.number(); }

// A loss is dropped once no gold is left, so single-coin losses stop at zero.
void landGold(int delta) {
  if (delta < 0 && gold() <= 0) return;
  G.goldCoins = gold() + delta;
  saveGame();
  displayIconsIfNotOnTitleScreen();
}

// A loss claims its unit at the start and leaves G before the coin flies, so that flight is only
// for show. A gain claims its unit when the coin arrives; until then it stays booked, and a stop
// in mid-flight can still pay it out.
void goldUnit(bool up) {
  if (!up && !takeUnit(economyState.goldOnItsWayOut)) return;
  auto icon = economyState.goldCoin_D.lock();
  if (!icon) {
    if (!up || takeUnit(economyState.goldOnItsWayIn)) landGold(up ? 1 : -1);
    return;
  }
  playSound(audioState.s_woosh);
  const rt::Bounds place = icon->contentBounds();
  const rt::Bounds below = belowTheScreen(5 * place.width());
  if (up) {
    auto coin = flyIcon("images/coin.png", below, place, 400, rt::Easing::OutCubic);
    loop().after(400, [coin]() mutable {
      coin.remove();
      if (!takeUnit(economyState.goldOnItsWayIn)) return;
      landGold(1);
      playSound(audioState.s_coins);
    });
  } else {
    landGold(-1);
    auto coin = flyIcon("images/coin.png", place, below, 400, rt::Easing::InCubic);
    loop().after(400, [coin]() mutable { coin.remove(); });
  }
}

// The last life stays on the one device configured for testing.
bool keepsLastLife() {
  const std::string device = settings().text("testDeviceID");
  // With no test device configured nobody keeps the last life, even if G.deviceID is empty as
  // well.
  return !device.empty() && G.deviceID == device;
}

void takeOneLife() {
  if (lives() > 0 && !(lives() == 1 && keepsLastLife())) setLives(lives() - 1, "addToLives");
  saveGame();
  displayIconsIfNotOnTitleScreen();
}

void giveOneLife() {
  setLives(lives() + 1, "addToLives");
  saveGame();
  displayIconsIfNotOnTitleScreen();
}

// The lives left, large in the middle of the match, shrinking away to the top.
void showBigLivesNumber() {
  auto& display = rt::app().display();
  const std::string number = logText(std::floor(lives()));
  float size = static_cast<float>(12 * layoutUnits.mainFontSize);
  auto big = display.newText(screenGroups.G_match.get(), number, static_cast<float>(layoutUnits.MW), 0,
                             {layoutUnits.fonts[3], size});
  // Text wider than the screen is halved once. The vertical position further down uses the
  // resulting size, so this check has to come first.
  if (big->boxSize().x > layoutUnits.W) {
    size = std::floor(size / 2);
    big->setSize(size);
  }
  big->name = "bigLivesNumber";
  big->anchorX = 0.5f;
  big->y = static_cast<float>(0.45 * layoutUnits.H) - size / 2;
  big->fill = rt::Paint::solid(1, 1, 0);
  rt::TransitionSpec tween;
  tween.to.xScale = tween.to.yScale = 0.1f;
  tween.to.y = 0;
  tween.to.alpha = 0;
  tween.time = 1000;
  tween.easing = rt::Easing::InOutCubic;
  loop().transition(big, tween);
  rt::Ref<rt::Text> ref = big;
  loop().after(1000, [ref]() mutable { ref.remove(); });
}

// Follows the same claiming order as goldUnit: losses at the start, gains on arrival. With no
// heart icon on screen the life changes without sound, flight or big number.
void livesUnit(bool up) {
  if (!up && !takeUnit(economyState.livesOnTheirWayOut)) return;
  auto icon = economyState.heart_D.lock();
  if (!icon) {
    if (!up)
      takeOneLife();
    else if (takeUnit(economyState.livesOnTheirWayIn))
      giveOneLife();
    return;
  }
  const rt::Bounds place = icon->contentBounds();
  if (up) {
    auto heart = flyIcon("images/heart.png", belowTheScreen(5 * place.width()), place, 1500, rt::Easing::OutCubic);
    loop().after(1500, [heart]() mutable {
      heart.remove();
      if (!takeUnit(economyState.livesOnTheirWayIn)) return;
      giveOneLife();
      const double now = loop().now();
      // Hearts can land 250 ms apart, so the harp is held back until more than 1500 ms have
      // passed. If the first heart of such a run plays it, the eighth, 1750 ms later, is the next
      // that can.
      if (now - economyState.lastTimeWePlayedHarpSound > 1500) {
        economyState.lastTimeWePlayedHarpSound = now;
        playSound(audioState.s_harp);
      }
    });
    return;
  }
  playSound(audioState.s_slidedown, 0.6);
  takeOneLife();
  auto heart = flyIcon("images/heart.png", place, belowTheScreen(6 * place.width()), 500, rt::Easing::InCubic);
  loop().after(500, [heart]() mutable { heart.remove(); });
  // Must come after takeOneLife, so that the loss of the last life is the one that opens the
  // window. A device that keeps its last life stays at 1 and does not get here.
  if (lives() <= 0) openScreen("getMoreLivesAndGold", {"Lives", "AddToLives"});
  showBigLivesNumber();
}

double hundredths(double value) { return std::round(value * 100) / 100; }

// One step of the score; true when it landed exactly on a multiple of 50, which earns one gold.
bool addScoreStep(double remaining) {
  // Limited by this call's own remainder and by the total still booked, which overlapping calls
  // share.
  double step = std::min({remaining, 1.0, economyState.scoreOnItsWayIn});
  if (!(step > 0)) return false;
  // Rounding lets the booked amount reach exactly zero, which ends the loop in
  // landEverythingOnItsWay.
  economyState.scoreOnItsWayIn = hundredths(economyState.scoreOnItsWayIn - step);
  // Kept to hundredths: steps of 0.15 would otherwise drift (26.29999999999994 for 26.3).
  G.score = hundredths(G.score.number() + step);
  // An exact comparison works because the score was just rounded: 49.85 plus 0.15 is 50 and earns,
  // while 49.5 plus 1 is 50.5 and passes the fifty without earning.
  return std::fmod(G.score.number(), 50) == 0;
}

void scoreStep(double remaining) {
  if (!(economyState.scoreOnItsWayIn > 0)) return;  // a stop has landed the rest
  const bool onAFifty = addScoreStep(remaining);
  displayScore();
  if (onAFifty) addToGold(1);
  displayIcons();
  // Falls by a full 1 even after a smaller step, which ends the chain: 2.15 adds 1, 1 and 0.15,
  // then reaches about -0.85 and stops.
  remaining -= 1;
  if (remaining > 0) loop().after(20, [remaining] { scoreStep(remaining); });
}

}  // namespace

void addToScore(double amount) {
  // Written as a negated test so that NaN is turned away along with zero and negative amounts.
  if (!(amount > 0)) {
    zprint('$', "addToScore: nothing to add (", amount, ")");
    return;
  }
  // Has to be booked before the first step, since scoreStep returns at once when nothing is on its
  // way.
  economyState.scoreOnItsWayIn = hundredths(economyState.scoreOnItsWayIn + amount);
  scoreStep(amount);
}

double spendableGold() { return gold() - economyState.goldOnItsWayOut; }

bool addToGold(int amount) {
  // With 10 gold and 4 coins still going out, 6 can be spent: -6 passes and -7 is refused. Gains
  // skip the check.
  if (amount <= 0 && spendableGold() + amount < 0) {
    zprint('$', "addToGold refused: ", amount, " with ", gold(), " gold");
    openScreen("getMoreLivesAndGold", {"Gold", "addToGold"});
    return false;
  }
  zprint('$', "addToGold ", amount);
  // Without a coin icon the whole amount lands now, with nothing booked and no server command. The
  // check above has already kept a payment from going below zero.
  if (!economyState.goldCoin_D) {
    G.goldCoins = gold() + amount;
    saveGame();
    return true;
  }
  const int units = std::abs(amount);
  // Ten coins leave 250 ms apart; forty leave 5000 / 40 = 125 ms apart.
  const double interval = unitInterval(units);
  (amount < 0 ? economyState.goldOnItsWayOut : economyState.goldOnItsWayIn) += units;
  // Counting from 1 delays even the first coin by one interval, so the caller has its answer
  // before anything moves.
  for (int i = 1; i <= units; ++i) loop().after(i * interval, [up = amount > 0] { goldUnit(up); });
  updateAfterLastUnit(units, interval);
  return true;
}

double livesLeftAfterLosses() { return lives() - economyState.livesOnTheirWayOut; }

void addToLives(int amount, const std::string& origin) {
  zprint('L', "addToLives ", amount, " from ", origin);
  if (!economyState.heart_D) {
    // A loss larger than the lives held is cut to zero here, not refused as with gold: 2 lives
    // less 3 gives 0. On the animated path takeOneLife does this unit by unit.
    setLives(std::max(0.0, lives() + amount), origin);
    saveGame();
    return;
  }
  const int units = std::abs(amount);
  const double interval = unitInterval(units);
  (amount < 0 ? economyState.livesOnTheirWayOut : economyState.livesOnTheirWayIn) += units;
  for (int i = 1; i <= units; ++i) loop().after(i * interval, [up = amount > 0] { livesUnit(up); });
  updateAfterLastUnit(units, interval);
}

void addToLevel(int amount) {
  if (amount <= 0) {
    zprint('$', "addToLevel: nothing to add (", amount, ")");
    return;
  }
  // Shared by all arrivals of this call, so only the first level to land starts the music.
  auto musicStarted = std::make_shared<bool>(false);
  economyState.levelsOnTheirWayIn += amount;
  auto arrive = [musicStarted] {
    if (!takeUnit(economyState.levelsOnTheirWayIn)) return;
    if (!*musicStarted) {
      *musicStarted = true;
      playMusic(economyState.levelUpArrives, 0, 0, 2000);
    }
    G.level = G.level.number() + 1;
    playSound(audioState.s_woosh);
    saveGame();
    displayIconsIfNotOnTitleScreen();
  };
  for (int i = 1; i <= amount; ++i) {
    loop().after(i * 100.0, [arrive] {
      // Looked up when the timer fires, because the icon may have gone since the call; the level
      // then arrives without a flight.
      auto icon = economyState.level_D.lock();
      if (!icon) {
        arrive();
        return;
      }
      const rt::Bounds place = icon->contentBounds();
      auto level = flyIcon("images/level.png", belowTheScreen(8 * place.width()), place, 1500, rt::Easing::OutCubic);
      loop().after(1500, [level, arrive]() mutable {
        level.remove();
        arrive();
      });
    });
  }
}

void landEverythingOnItsWay() {
  // One sum is enough to test the unit counts, as takeUnit does not let a count fall below zero
  // and they cannot cancel out.
  if (economyState.scoreOnItsWayIn <= 0 && economyState.goldOnItsWayIn + economyState.goldOnItsWayOut +
                                                   economyState.livesOnTheirWayIn + economyState.livesOnTheirWayOut +
                                                   economyState.levelsOnTheirWayIn ==
                                               0)
    return;
  // The score still lands in steps so that fifties are noticed: 48 with 3 to come passes 49, 50
  // and 51 and earns one. That gold is added directly below, because addToGold could schedule new
  // coins.
  int earned = 0;
  while (economyState.scoreOnItsWayIn > 0) earned += addScoreStep(economyState.scoreOnItsWayIn) ? 1 : 0;
  // Gains and losses are netted before the floor at zero: 10 held, 2 coming in, 1 earned and 4
  // going out leaves 9.
  G.goldCoins = std::max(0.0, gold() + economyState.goldOnItsWayIn + earned - economyState.goldOnItsWayOut);
  double livesLeft = std::max(0.0, lives() + economyState.livesOnTheirWayIn - economyState.livesOnTheirWayOut);
  if (keepsLastLife() && lives() >= 1) livesLeft = std::max(livesLeft, 1.0);
  setLives(livesLeft, "landEverythingOnItsWay");
  G.level = G.level.number() + economyState.levelsOnTheirWayIn;
  // Cleared only after the totals above have used the counts; left standing, they would let
  // pending timers apply the same units again.
  economyState.goldOnItsWayIn = economyState.goldOnItsWayOut = economyState.livesOnTheirWayIn =
      economyState.livesOnTheirWayOut = economyState.levelsOnTheirWayIn = 0;
  saveGame();
  // Back from the background, the bar shows what has landed: the units still flying land nothing.
  displayScore();
  displayIconsIfNotOnTitleScreen();
}

void setLives(double value, const std::string& origin) {
  G.lives = value;
  zprint('L', "Set Lives to:", value, " from ", origin);
}

}  // namespace tessaly
