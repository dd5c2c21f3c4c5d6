/*
 * Builds the row of power-up icons on the match screen and carries out what each one sells. A
 * press reaches powerUpPressed, which ignores it when no time is left, the screen is ending or the
 * passage is being read; otherwise the price is taken and the effect runs. The effects share
 * matchState with the countdown and the answers, where opacity doubles as state: above 0.99 a
 * button is active, at kDimmed it is out of the bomb's reach. The icons must be built before they
 * are slid in, because the slide looks them up by key in uiState.iconGroups.
 */
#include "match/power_ups.h"

#include <cmath>
#include <string>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/settings.h"
#include "bible/verse_lookup.h"
#include "economy/counters.h"
#include "economy/economy_state.h"
#include "match/answer_judging.h"
#include "match/continue_button.h"
#include "match/countdown.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "match/pending_calls.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

// Must stay below the 0.99 that otherActiveAnswers and the bomb checks test for, or dimmed things
// would still count as active.
constexpr float kDimmed = 0.35f;

enum class PowerUp { Bible, Hourglass, Bomb, Bolt };

struct IconSpec {
  PowerUp kind;
  const char* key;
  const char* image;
  // Points at the MatchState field, so the icon shows the price held when it is built.
  // powerUpPressed and dropBomb name the same fields directly, so a changed pairing has to be made
  // there too.
  int MatchState::*cost;
  const char* onEvent;
  const char* spoken;  // what reading aloud says for the icon
};

// The order is the order on screen: showPowerupIcons gives entry i the place xs[i], so another
// entry needs another place there.
const IconSpec kIcons[] = {
    {PowerUp::Bible, kBibleIcon, "bibleiconleft.png", &MatchState::costOfBiblePowerUp, "ended",
     "Bible: read the passage"},
    {PowerUp::Hourglass, kHourglassIcon, "time.png", &MatchState::costOfTimePowerUp, "began", "Hourglass: more time"},
    {PowerUp::Bomb, kBombIcon, "bomb.png", &MatchState::costOfBombPowerUp, "ended", "Bomb: dim wrong answers"},
    {PowerUp::Bolt, kBoltIcon, "bolt.png", &MatchState::costOfBoltPowerUp, "ended", "Bolt: show every word"},
};

// Where each icon slides in from: the Bible from the left, the bolt from the right, the two
// between them from below.
rt::Vec2 slideFrom(PowerUp kind, float size) {
  switch (kind) {
    case PowerUp::Bible: return {-2 * size, 0};
    case PowerUp::Bolt: return {2 * size, 0};
    default: return {0, 2 * size};
  }
}

// The icons grow with the screen's height, but four of them with their turning circles (1.15
// times an icon) and a little room between must still fit across a narrow, tall phone.
float iconSize() {
  // W cancels out here, leaving 0.17 * H / (16/9). With H 1600, W 700 and H01 16 this gives 153,
  // while the width allows (700 - 32) / 4.75 = 140.6, so the width decides.
  const float byHeight = f(0.17 * layoutUnits.W * (layoutUnits.H / layoutUnits.W) / (16.0 / 9.0));
  const float acrossWidth = (f(layoutUnits.W) - 2 * f(layoutUnits.H01)) / (4 * 1.15f + 3 * 0.05f);
  return std::min(byHeight, acrossWidth);
}

rt::Group* iconGroup(const char* key) {
  auto it = uiState.iconGroups.find(key);
  return it == uiState.iconGroups.end() ? nullptr : it->second.get();
}

// Sets the word and its button together, each only if it exists; a number past the end is ignored.
// The button's alpha is the one otherActiveAnswers reads.
void setAnswerOpacity(std::size_t k, float alpha) {
  if (k < matchState.wordDisplayTextAsAnswers_D.size()) {
    if (auto* text = matchState.wordDisplayTextAsAnswers_D[k].get()) text->alpha = alpha;
  }
  if (k < matchState.wordDisplayTextAsAnswerHilightes_D.size()) {
    if (auto* button = matchState.wordDisplayTextAsAnswerHilightes_D[k].get()) button->alpha = alpha;
  }
}

bool boltIsFree() {
  if (G.environment == "simulator") return true;
  const std::string first = settings().text("privilegedFirstName");
  const std::string last = settings().text("privilegedLastName");
  const std::string firstAlone = settings().text("privilegedFirstNameAlone");
  // The first name setting must be filled in to count; without that test a player with no name
  // would match a blank pair of settings.
  if (!first.empty() && G.firstName == first && G.lastName == last) return true;
  return !firstAlone.empty() && G.firstName == firstAlone;
}

// The sign that a power-up takes effect, so it is called only after the gold is paid or the bolt
// has turned out to be free.
void accepted() {
  flashScreen(30);
  pending::vibrate();
}

// Lays a group over the whole match screen with a cover, the title and the verses, then hands over
// to the continue button for that group.
void openBibleReading() {
  rt::Group* match = screenGroups.G_match.get();
  const PassageOnScreen* passage = matchState.passage.get();
  if (!match || !passage) return;
  auto& display = rt::app().display();
  // An earlier reading group goes first, so two never lie on top of each other.
  screenGroups.G_read.remove();
  auto read = display.newGroup(match);
  read->name = "G_read";
  screenGroups.G_read = read;
  auto cover = display.newRect(read.get(), 0, 0, f(layoutUnits.W), f(layoutUnits.H));
  cover->name = "readingCover";
  cover->fill = rt::Paint::solid(layoutUnits.color4a);
  cover->hitTestable = true;
  // Claims every touch, so the answers and icons beneath the cover do not react while the passage
  // is read.
  cover->onTouch = [](const rt::TouchEvent&) { return true; };

  const float size = std::floor(0.85f * f(matchState.currentVersesTitleFontsize));
  const rt::Node* scoreIcon = economyState.emoji_D.get();
  const float top = (scoreIcon ? scoreIcon->contentBounds().yMax : f(uiState.bottomOfIcons)) + f(layoutUnits.H03);
  auto title = display.newText(read.get(), matchState.currentVersesTitleText, f(layoutUnits.MW), top,
                               {layoutUnits.fonts[4], size});
  title->name = "readingTitle";
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);

  std::string lines;
  for (int verse = passage->firstVerse; verse <= passage->lastVerse; ++verse) {
    // Each verse is looked up by itself, chapter 3 verse 16 as "3:16".
    const auto got =
        loadAndGetBibleVerses(passage->book, std::to_string(passage->chapter) + ":" + std::to_string(verse), true);
    // A verse without text is skipped before the newline is added, so it leaves no empty line.
    if (got.empty()) continue;
    if (!lines.empty()) lines += "\n";
    lines += removeLeadingAndTrailingSpaces(got.front());
  }
  auto text = display.newText(read.get(), lines, f(layoutUnits.W01), top + title->boxSize().y,
                              {layoutUnits.fonts[4], size, f(0.98 * layoutUnits.W), rt::TextAlign::Left});
  text->name = "readingText";
  text->fill = rt::Paint::solid(1, 1, 1);
  // A long passage (Esther 8:9 is one verse of 90 words) is set smaller until it ends above
  // the continue button.
  const float room = continueButtonTop() - f(layoutUnits.H01) - text->y;
  // Each round takes 8 percent off and rounds down: 30, 27, 24, 22. Rounding down makes every step
  // at least one smaller, so the loop ends, at 8 at the latest, even if the text is still too
  // tall.
  for (float fitted = size; text->boxSize().y > room && fitted > 8;) {
    fitted = std::floor(0.92f * fitted);
    text->setSize(fitted);
  }

  if (auto* bar = screenGroups.G_icons.get()) bar->toFront();
  // While this is set, powerUpPressed turns every press away.
  matchState.readMode = true;
  playMusic(audioState.readBibleMusic, 0, 0, 2000);
  go2(Step{1, "continueOnReading", [] { displayAndManageContinueButton("G_read", screenGroups.G_read); }});
}

// Adds to the time left without capping it at maxCountDownTimer: 20 left becomes 65.
void addTime() {
  G.hourglassClicks = 3;
  saveGame();
  playSound(audioState.s_gong1);
  playSound(audioState.s_gong2);
  // The bar's scale stays, so it may run wider than the screen for a while.
  matchState.countdownTimer += 45;
}

// The other active answers, in answer order.
std::vector<std::size_t> otherActiveAnswers() {
  std::vector<std::size_t> others;
  for (std::size_t k = 0; k < matchState.wordDisplayTextAsAnswerHilightes_D.size(); ++k) {
    // k is the blank's number in both lists, so wordBlankPositionsInLegalWords must be at least as
    // long as the button list. Without a current blank no answer is held back.
    const rt::Rect* button = matchState.wordDisplayTextAsAnswerHilightes_D[k].get();
    const bool current =
        matchState.currentBlank && matchState.wordBlankPositionsInLegalWords[k] == *matchState.currentBlank;
    if (button && button->alpha > 0.99f && !current) others.push_back(k);
  }
  return others;
}

// Takes the payment itself, unlike the other three, because it must first know whether there is
// anything to dim.
void dropBomb() {
  rt::Group* icon = iconGroup(kBombIcon);
  if (!icon || icon->alpha < 0.99f) return;
  const std::vector<std::size_t> others = otherActiveAnswers();
  const int dim = bombDimCount(static_cast<int>(others.size()));
  // Nothing to dim costs nothing: the buzz sounds and the icon dims until restoreBombedAnswers
  // brings it back.
  if (dim == 0) {
    playSound(audioState.s_buzz);
    icon->alpha = kDimmed;
    return;
  }
  if (!addToGold(-matchState.costOfBombPowerUp)) return;
  accepted();
  playSound(audioState.s_bomb);
  icon->alpha = kDimmed;
  matchState.howManyToAnswersToDim = dim;
  matchState.positionsListToDim.clear();
  // Takes the first answers in answer order: with others 1, 3, 4 and a count of 2, answers 1 and 3
  // are dimmed. Their numbers are recorded so that restoreBombedAnswers can undo exactly these.
  for (int i = 0; i < dim; ++i) {
    setAnswerOpacity(others[static_cast<std::size_t>(i)], kDimmed);
    matchState.positionsListToDim.push_back(static_cast<int>(others[static_cast<std::size_t>(i)]));
  }
}

// Uncovers every blanked word in yellow, hides its rectangle and underline, then closes play on
// this passage by removing the icons, dimming all answers and offering the continue button.
void strikeBolt() {
  PassageOnScreen* passage = matchState.passage.get();
  if (!passage) return;
  playSound(audioState.s_bolt);
  matchState.questionMark_D.remove();
  matchState.boltClicked = true;
  for (int position : matchState.wordBlankPositionsInLegalWords) {
    PassageWord* word = passage->wordOfLegal(position);
    if (!word) continue;
    if (auto* text = word->object.get()) {
      text->visible = true;
      text->fill = rt::Paint::solid(1, 1, 0);
    }
    if (auto* rect = word->blank.get()) rect->visible = false;
    if (auto* line = word->underline.get()) line->visible = false;
  }
  removePowerupIcons();
  for (std::size_t k = 0; k < matchState.wordDisplayTextAsAnswerHilightes_D.size(); ++k) setAnswerOpacity(k, kDimmed);
  if (auto* bar = matchState.timerRect_D.get()) bar->visible = false;
  go2(Step{1, "continueOnMatch", [] { displayAndManageContinueButton("G_match", screenGroups.G_match); }});
}

void powerUpPressed(PowerUp kind) {
  if (matchState.countdownTimer <= 0 || matchState.matchScreenEnding || matchState.readMode) return;
  // Tested before the selection sound, so a dimmed bomb stays silent.
  if (kind == PowerUp::Bomb) {
    const rt::Group* icon = iconGroup(kBombIcon);
    if (!icon || icon->alpha < 0.99f) return;
  }
  playSound(audioState.s_newselection, 0.5);
  switch (kind) {
    case PowerUp::Bible:
      if (!addToGold(-matchState.costOfBiblePowerUp)) return;
      accepted();
      openBibleReading();
      break;
    case PowerUp::Hourglass:
      if (!addToGold(-matchState.costOfTimePowerUp)) return;
      accepted();
      addTime();
      break;
    case PowerUp::Bomb: dropBomb(); break;
    case PowerUp::Bolt:
      // The free check comes first, so a player who has the bolt free is never charged. For the
      // others a refused payment ends the press before any effect.
      if (!boltIsFree() && !addToGold(-matchState.costOfBoltPowerUp)) return;
      accepted();
      strikeBolt();
      break;
  }
}

// The price on the icon's lower right corner: a yellow coin that widens into a pill for a price
// of more digits, so the text always sits inside it, in letters large enough to read.
void costCoin(rt::Group& icon, float x, float y, float size, int cost) {
  auto& display = rt::app().display();
  const float radius = 0.17f * size;
  const float cx = x + size - radius, cy = y + size - radius;
  auto label = display.newText(&icon, "-" + std::to_string(cost), cx, cy, {layoutUnits.fonts[2], 1.25f * radius});
  label->name = "cost";
  label->anchorX = label->anchorY = 0.5f;
  label->fill = rt::Paint::solid(layoutUnits.color4a);
  // The label is made first because its width sets the coin's. At size 100 the radius is 17: a
  // label 15 wide keeps the round coin of 34, one 30 wide makes a pill of 40.2. The right edge
  // stays at x + 100 either way.
  const float width = std::max(2 * radius, label->boxSize().x + 0.6f * radius);
  auto coin = display.newRoundedRect(&icon, x + size - width / 2, cy, width, 2 * radius, radius);
  coin->name = "costCoin";
  coin->anchorX = coin->anchorY = 0.5f;
  coin->fill = rt::Paint::solid(1, 1, 0);
  // A pill's centre lies left of cx, so the label moves to it, and then to the front because the
  // coin was added later.
  label->x = coin->x;
  label->toFront();
}

}  // namespace

void showPowerupIcons() {
  rt::Group* match = screenGroups.G_match.get();
  if (!match) return;
  // The groups are taken off the screen before the map is cleared; clearing alone would only
  // forget them. This lets the row be built again.
  for (auto& [key, ref] : uiState.iconGroups) ref.remove();
  uiState.iconGroups.clear();
  const float s = iconSize(), m = f(layoutUnits.H01);
  const float boltX = f(layoutUnits.W) - m - s;
  // Shares the room left between the outer icons into three equal gaps. With W 910, margin 10 and
  // size 200, boltX is 700, the gap (700 - 210 - 400) / 3 = 30, and the icons stand at 10, 240,
  // 470 and 700.
  const float gap = (boltX - (m + s) - 2 * s) / 3;
  const float xs[] = {m, m + s + gap, m + 2 * s + 2 * gap, boltX};
  const float bottomY = f(layoutUnits.H) - m - s;
  const bool raised = onlineState.isIOS == 1 || processFlags.simulator;
  for (std::size_t i = 0; i < std::size(kIcons); ++i) {
    const IconSpec& tween = kIcons[i];
    const bool middle = tween.kind == PowerUp::Hourglass || tween.kind == PowerUp::Bomb;
    const float y = bottomY - (middle && raised ? m : 0);
    IconButtonParams params;
    params.group = match;
    params.filenames = {tween.image};
    params.onEvent = tween.onEvent;
    params.onEventRoutine = [kind = tween.kind](const rt::TouchEvent&) { powerUpPressed(kind); };
    params.x = xs[i];
    params.y = y;
    params.width = s;
    params.multiPress = true;
    params.circles = true;
    IconButton button = fw_newIconButton(params, tween.key);
    button.group->name = std::string("powerUp ") + tween.key;
    // Reads, for example, "Bomb: dim wrong answers, 7 gold" at the default price.
    button.disc->keyboardName = std::string(tween.spoken) + ", " + std::to_string(matchState.*tween.cost) + " gold";
    costCoin(*button.group, xs[i], y, s, matchState.*tween.cost);
  }
}

void slideInPowerupIcons() {
  const float s = iconSize();
  for (const IconSpec& tween : kIcons) {
    auto it = uiState.iconGroups.find(tween.key);
    if (it == uiState.iconGroups.end()) continue;
    auto icon = it->second.lock();
    if (!icon) continue;
    const rt::Vec2 from = slideFrom(tween.kind, s);
    // Moves the icon out first, then slides it back to where it stood: a bolt of size 150 resting
    // at 0 starts at 300. Call this only while the icons are at rest, since a position in
    // mid-slide would become the new resting place.
    icon->x += from.x;
    icon->y += from.y;
    rt::TransitionSpec slide;
    slide.to.x = icon->x - from.x;
    slide.to.y = icon->y - from.y;
    slide.time = matchState.wordsFlyInTime;
    slide.easing = rt::Easing::OutCubic;
    loop().transition(icon, slide);
  }
}

void restoreBombedAnswers() {
  for (int k : matchState.positionsListToDim) setAnswerOpacity(static_cast<std::size_t>(k), 1);
  matchState.positionsListToDim.clear();
  matchState.howManyToAnswersToDim = 0;
  // Done whatever the list holds, so a bomb that dimmed for want of answers comes back too.
  if (rt::Group* icon = iconGroup(kBombIcon)) icon->alpha = 1;
}

void flashScreen(double ms) {
  rt::Group* match = screenGroups.G_match.get();
  if (!match) return;
  auto flash = rt::app().display().newRect(match, 0, 0, f(layoutUnits.W), f(layoutUnits.H));
  flash->name = "flash";
  flash->fill = rt::Paint::solid(1, 1, 1);
  rt::Ref<rt::Rect> ref = flash;
  // The timer holds its own reference to this rectangle, so overlapping flashes each remove only
  // their own.
  loop().after(ms, [ref]() mutable { ref.remove(); });
}

}  // namespace tessaly
