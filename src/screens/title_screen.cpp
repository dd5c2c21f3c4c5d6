/*
 * Builds the game's home screen and answers its touches. titleScreen first settles what a visit
 * changes (a restored game, daily lives, the ad, the music), then lays out a new group from the
 * top down: heading, "Play!", the connect row, and the picture in the height that is left. The two
 * icon columns are counted up from the bottom edge instead. The parts meet in screensState, where
 * the time of the last help press holds back Play, Facebook and e-mail, and where the login
 * callback finds the Facebook icon. The toggles write to G and save at once.
 */
#include "screens/title_screen.h"

#include <algorithm>
#include <string>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "economy/daily_lives.h"
#include "economy/economy_state.h"
#include "economy/store.h"
#include "identity/facebook.h"
#include "match/match_state.h"
#include "match/sharing.h"
#include "notify/notifications.h"
#include "online/access_db.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/ad_screen.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/records_state.h"
#include "state/saved_files.h"
#include "ui/bar_button.h"
#include "ui/buttons.h"
#include "ui/game_heading.h"
#include "ui/keyboard_play.h"
#include "ui/outside_page.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

constexpr double kHelpLock = 2000;  // ms after a help press in which Play, Facebook and e-mail wait
constexpr int kTapsForRefill = 12;  // on the game's name
// Fourteen swings and the move home; at 2000 ms each the subtitle rests after 30 seconds.
constexpr int kSwayMoves = 15;
constexpr float kPictureAspect = 768.0f / 1024.0f;  // width to height of images/vuruv-king.png

// The time is unset until help is first pressed, and then nothing is held back. After a press at
// 10000 this is true up to 11999 and false from 12000 on.
bool helpJustPressed() {
  return screensState.lastTimeHelpIconPressed && loop().now() - *screensState.lastTimeHelpIconPressed < kHelpLock;
}

// One attempted blank is enough. This decides the title music and whether a Facebook login starts
// at once or by way of the tutorial.
bool hasPlayed() { return G.numberOfBlanksAttempted.number() >= 1; }
bool registered() { return G.registration.number() == 1; }

// A track that is already current is left alone, so coming back to the title does not ask for it
// again.
void playUnlessPlaying(const std::string& music) {
  if (audioState.currentMusic != music) playMusic(music, -1);
}

// A player with lives gets the start music. Without lives, one whose `buyer` is 0 gets the money
// music, and for the others whatever is playing goes on. Someone who has not played yet keeps the
// current music too, unless it is the Bible reading music, which gives way to the start music.
void titleMusic() {
  if (hasPlayed()) {
    if (G.lives.number() < 1) {
      if (G.buyer.number() == 0) playUnlessPlaying(audioState.moneyMusic);
    } else {
      playUnlessPlaying(screensState.startGameMusic);
    }
  } else if (audioState.currentMusic == audioState.readBibleMusic) {
    playMusic(screensState.startGameMusic, -1);
  }
}

// The subtitle moves 10 % right and 12 % left of its place in turns; the last move brings it home.
void sway(const rt::Ref<rt::Text>& subtitle, float home, int move) {
  // The chain of tweens holds the subtitle only by reference and ends by itself once the title
  // group is gone.
  auto text = subtitle.lock();
  if (!text || move > kSwayMoves) return;
  rt::TransitionSpec tween;
  // Targets are counted from `home`, not from the present place, so the moves cannot drift. With W
  // = 400 and home = 200, odd moves go to 240, even ones to 152, and the 15th to 200.
  tween.to.x = move == kSwayMoves ? home : home + f(move % 2 == 1 ? layoutUnits.W10 : -0.12 * layoutUnits.W);
  tween.time = 2000;
  tween.easing = rt::Easing::InOutCubic;
  tween.onComplete = [subtitle, home, move] { sway(subtitle, home, move + 1); };
  loop().transition(text, tween);
}

// The first eleven taps only count. The count is kept in screensState and titleScreen does not
// reset it, so taps from an earlier showing still add up. Lives are set to the default even when
// the player had more, while gold is only ever raised: with a default of 500, 900 stays 900 and
// 200 becomes 500.
void hiddenRefill() {
  if (++screensState.resetCounter < kTapsForRefill) return;
  screensState.resetCounter = 0;
  const bool simulator = processFlags.simulator;
  const int lives = simulator ? recordsState.defaultLivesSimulator : recordsState.defaultLives;
  const int gold = simulator ? recordsState.defaultGoldSimulator : recordsState.defaultGold;
  G.lives = lives;
  if (G.goldCoins.number() < gold) G.goldCoins = gold;
  saveGame();
  showAlert("Alert",
            "For Bible Study purposes, you now have " + std::to_string(lives) + " Lives and " +
                std::to_string(static_cast<long long>(G.goldCoins.number())) + " Gold.",
            {"OK"});
}

// Touches on an icon pass by while the help lock holds.
void waitOutHelpLock(const IconButton& icon) {
  // The icon must already have its handler, which is copied out before the new one replaces it;
  // reading `onTouch` inside the lambda would make it call itself without end. During the lock the
  // answer is true and the icon's own handler hears nothing.
  auto touch = icon.disc->onTouch;
  icon.disc->onTouch = [touch](const rt::TouchEvent& e) { return helpJustPressed() ? true : touch(e); };
}

// Common form of the icons that do something once; `x` and `y` are the upper left corner.
// `onEvent` keeps its default here, unlike in toggle.
IconButton icon(rt::Group& group, std::vector<std::string> images, double x, double y, ButtonHandler onRelease,
                const std::string& name, bool multiPress = true, bool circles = false) {
  IconButtonParams p;
  p.group = &group;
  p.filenames = std::move(images);
  p.onEventRoutine = std::move(onRelease);
  p.x = x;
  p.y = y;
  p.width = titleIconSize();
  p.multiPress = multiPress;
  p.circles = circles;
  IconButton button = fw_newIconButton(p);
  button.group->name = name;
  return button;
}

// An icon with two pictures, always in the left column. Callers list the "on" picture second and
// pass state 1 for it. It acts on "began", as the finger goes down, and the handler is not told
// the new state: it has to flip the stored value itself.
IconButton toggle(rt::Group& group, std::vector<std::string> images, int state, int slot, ButtonHandler onTouch,
                  const std::string& name) {
  IconButtonParams p;
  p.group = &group;
  p.filenames = std::move(images);
  p.state = state;
  p.onEvent = "began";
  p.onEventRoutine = std::move(onTouch);
  p.x = 0;
  p.y = titleIconSlotTop(slot);
  p.width = titleIconSize();
  p.multiPress = true;
  IconButton button = fw_newIconButton(p);
  button.group->name = name;
  return button;
}

// `slot++` hands out places from the bottom up, so an icon that is not offered leaves no gap:
// without the Bible icon the cart takes slot 4 instead of 5.
void leftColumn(rt::Group& group) {
  int slot = 1;
  toggle(
      group, {"musicoff.png", "musicon.png"}, G.musicOn.number() == 1 ? 1 : 0, slot++,
      [](const rt::TouchEvent&) {
        playSound(audioState.s_newselection, 0.5);
        // Only 1 counts as on; with any other stored value the next touch switches the music on.
        G.musicOn = G.musicOn.number() == 1 ? 0 : 1;
        if (G.musicOn.number() == 1) playMusic(screensState.startGameMusic, -1);
        saveGame();
        // Off is done by volume: 0 times the default level is 0, and no track is stopped here. On
        // gives the default level.
        setMusicVolume(G.musicOn.number() * audioState.defaultMusicLevel);
      },
      "musicToggle");
  toggle(
      group, {"soundoff.png", "soundon.png"}, G.soundOn.number() == 1 ? 1 : 0, slot++,
      [](const rt::TouchEvent&) {
        G.soundOn = G.soundOn.number() == 1 ? 0 : 1;
        saveGame();
        setSoundVolume(G.soundOn.number());
      },
      "soundToggle");
  toggle(
      group, {"nasb.png", "kjv.png"}, G.translation == "KJV" ? 1 : 0, slot++,
      [](const rt::TouchEvent&) {
        playSound(audioState.s_newselection, 0.5);
        // Anything but "KJV" is shown as NASB, so from such a value the next touch leads to KJV.
        G.translation = G.translation == "KJV" ? "NASB" : "KJV";
        saveGame();
      },
      "translationToggle");
  if (G.bibleNavigationUnlocked.number() > 0) {
    icon(
        group, {"bibleicon.png"}, 0, titleIconSlotTop(slot++),
        [](const rt::TouchEvent&) {
          playSound(audioState.s_newselection, 0.5);
          goToScreen("navigateBibleScreen");
        },
        "bibleIcon", false);
  }
  // The cart's window sells gold: it is offered only where this device can buy.
  if (storeAvailable()) {
    icon(
        group, {"cart.png"}, 0, titleIconSlotTop(slot++),
        [](const rt::TouchEvent&) {
          playSound(audioState.s_newselection, 0.5);
          goToScreen("getMoreLivesAndGold", 1, {"Gold", "L_cartIcon", "1"});
        },
        "cartIcon");
  }
}

// Only the first visit is recorded: the mark is saved and the update command arranged before the
// page, which follows as a delayed step. Later visits open the page directly.
void openSupportPortal() {
  playSound(audioState.s_newselection, 0.5);
  if (G.clickedZVN == "YES") {
    openOutsidePage("supportPortalAddress");
    return;
  }
  G.clickedZVN = "YES";
  saveGame();
  sendCommandAfter(10, "updateMainGameVariables");
  go2(Step{1000, "support portal", [] { openOutsidePage("supportPortalAddress"); }});
}

void rightColumn(rt::Group& group) {
  const double x = layoutUnits.W - titleIconSize();
  // The handler has to exist before the disc it disables, so it gets this empty holder, which is
  // filled once the icon is built. The holder keeps a reference, so the handler does not own the
  // disc it belongs to.
  auto help = std::make_shared<rt::Ref<rt::Circle>>();
  IconButton helpIcon = icon(
      group, {"help.png"}, x, titleIconSlotTop(1),
      [help](const rt::TouchEvent&) {
        if (auto* disc = help->get()) disc->enabled = false;  // for the rest of this showing
        playSound(audioState.s_newselection, 0.5);
        // Starts the help lock that helpJustPressed measures.
        screensState.lastTimeHelpIconPressed = loop().now();
        matchState.cameToTutorialPaneFrom = "Title";
        goToScreen("tutorialPane", 1, {"Title"});
      },
      "helpIcon");
  *help = helpIcon.disc;
  icon(
      group, {"zvn.png"}, x, titleIconSlotTop(2), [](const rt::TouchEvent&) { openSupportPortal(); }, "supportIcon");
  icon(
      group, {"progress.png"}, x, titleIconSlotTop(3),
      [](const rt::TouchEvent&) {
        playSound(audioState.s_newselection, 0.5);
        goToScreen("fullProgressScreen", 1, {"L_seeProgress"});
      },
      "progressIcon");
  icon(
      group, {"moregames.png"}, x, titleIconSlotTop(4),
      [](const rt::TouchEvent&) {
        playSound(audioState.s_newselection, 0.5);
        processFlags.adTouchedAlready = false;
        adScreen(true);
      },
      "moreGamesIcon");

  const double shareX = x - layoutUnits.W01;
  // Sharing needs a working Facebook, a registered player and a stored id of at least three
  // characters; a shorter id counts as none.
  const bool facebookShare = facebookAvailable() && registered() && G.facebook_ID.text().size() > 2;
  if (facebookShare) {
    icon(
        group, {"fbshareicon.png"}, shareX, titleIconSlotTop(5), [](const rt::TouchEvent& e) { fbShare(e.target); },
        "fbShareIcon", true, true);
  }
  if (registered() || G.screensPlayed.number() > 0) {
    // Slot 5 if it is free, otherwise slot 6 and a little higher still, to stand clear of the
    // Facebook share icon.
    const double y = facebookShare ? titleIconSlotTop(6) - 0.005 * layoutUnits.H : titleIconSlotTop(5);
    icon(
        group, {"deviceshare.png"}, shareX, y, [](const rt::TouchEvent&) { doDeviceShare(); }, "deviceShareIcon", true,
        true);
  }
}

// Someone who has not attempted a blank yet is sent to the tutorial first, with an origin that
// tells it the Facebook icon was pressed.
void startFacebookLogin() {
  if (!hasPlayed()) {
    matchState.cameToTutorialPaneFrom = "FBonTitleScreen";
    goToScreen("tutorialPane", 1, {"FBonTitleScreen"});
    return;
  }
  playSound(audioState.s_newselection, 0.5);
  loginToFacebook(afterConnectToFacebook_title, facebookLoginFailed_title);
}

// The connect line with the e-mail (and Facebook) icons, or the Facebook icon alone; returns
// the lower edge of what it put up. Facebook is offered only where a login can work; the
// e-mail icon then stands alone in the middle.
float registrationRow(rt::Group& group, float top) {
  const double size = titleIconSize();
  // An unregistered player sees the icon wherever Facebook is available. A registered one sees it
  // only if the account is not already "FB" and a blank has been attempted: after an e-mail
  // registration and no play, there is no icon.
  const bool showFacebook = facebookAvailable() && (!registered() || (G.auth_type.text() != "FB" && hasPlayed()));
  // Cleared first, so that a login failing late finds no icon when this showing offers none.
  screensState.email_B = {};
  screensState.fb_B = {};
  float bottom = top;
  // The place of a lone Facebook icon, right under "Play!"; the connect line below replaces both
  // values when it is shown.
  double facebookX = layoutUnits.MW + layoutUnits.W01, facebookY = top + layoutUnits.H01;
  if (!registered()) {
    auto& display = rt::app().display();
    auto line = display.newText(
        &group, "Connect for Gold Coins & Much More!", f(layoutUnits.MW), top + f(layoutUnits.H01),
        {layoutUnits.fonts[3], f(0.7 * layoutUnits.mainFontSize), f(layoutUnits.W), rt::TextAlign::Center});
    // One line on every screen: a narrow one takes a smaller size rather than a second line.
    while (line->layout().lines.size() > 1 && line->style().size > 4) line->setSize(line->style().size * 0.95f);
    line->anchorX = 0.5f;
    line->name = "connectLine";
    line->fill = rt::Paint::solid(1, 1, 0);
    const double rowY = line->contentBounds().yMax + layoutUnits.H01;
    // With W = 400, W01 = 4 and icons of 68, the pair stands around the middle at 200: Facebook
    // from 128 to 196, e-mail from 204 to 272. Alone, e-mail starts at 166 and is centred.
    IconButton email = icon(
        group, {"emailicon.png"}, showFacebook ? layoutUnits.MW + layoutUnits.W01 : layoutUnits.MW - size / 2, rowY,
        [](const rt::TouchEvent&) {
          playSound(audioState.s_newselection, 0.5);
          goToScreen("emailRegistrationScreen");
        },
        "emailIcon", false, true);
    waitOutHelpLock(email);
    screensState.email_B = email.group;
    facebookX = layoutUnits.MW - layoutUnits.W01 - size;
    facebookY = rowY;
    bottom = f(rowY + size);
  }
  if (showFacebook) {
    IconButton facebook = icon(
        group, {"fbicon.png"}, facebookX, facebookY, [](const rt::TouchEvent&) { startFacebookLogin(); }, "fbIcon",
        true, true);
    waitOutHelpLock(facebook);
    screensState.fb_B = facebook.group;
    bottom = std::max(bottom, f(facebookY + size));
  }
  return bottom;
}

// Takes all the height from `top` to the bottom edge and derives the width from it: 400 high is
// 300 wide. If the rows above have used up the screen there is no picture. It is added after the
// heading and buttons, so without toBack it would cover them.
void picture(rt::Group& group, float top) {
  const float height = f(layoutUnits.H) - top;
  if (height <= 0) return;
  auto& display = rt::app().display();
  auto art = display.newImage(&group, "images/vuruv-king.png", f(layoutUnits.MW), top, height * kPictureAspect, height);
  art->anchorX = 0.5f;
  art->name = "titlePicture";
  art->toBack();
}

void versionLine(rt::Group& group) {
  auto& display = rt::app().display();
  auto text = display.newText(
      &group, "Version " + screensState.version + "." + screensState.buildVersion + ":" + screensState.fileBuildVersion,
      f(layoutUnits.MW), f(layoutUnits.H - layoutUnits.H005),
      {layoutUnits.fonts[4], f(0.5 * layoutUnits.mainFontSize), 0, rt::TextAlign::Left});
  text->anchorX = 0.5f;
  // Anchored at its lower edge, so the text grows upwards from just above the bottom of the
  // screen.
  text->anchorY = 1;
  text->name = "versionLine";
  text->alpha = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 1);
}

// G_title must hold the finished group by now, since it is what comes in. An open pause group is
// lifted above it again, and the background goes last, after the change has been started.
void changeScreens() {
  groupsOutReplacedBy("titleScreen");
  groupsIn(1, {{1, "G_title", screenGroups.G_title}});
  if (auto* pause = screenGroups.G_pause.get()) pause->toFront();
  screensState.background_D.remove();
}

}  // namespace

// The width cancels out, leaving about 0.0956 of the height. On 900 x 1600 that is 153, or 17 % of
// the width; on 720 x 1600 it is still 153, now about 21 %.
double titleIconSize() { return 0.17 * layoutUnits.W * (layoutUnits.H / layoutUnits.W) / (16.0 / 9.0); }

// Every slot is one icon and one H02 gap above the last. With H = 1600, icons of 153 and H02 = 32,
// slot 1 starts at 1439 and slot 2 at 1254.
double titleIconSlotTop(int slot) {
  return layoutUnits.H - 0.005 * layoutUnits.H - slot * titleIconSize() - (slot - 1) * layoutUnits.H02;
}

void clearTitleGroup() { screenGroups.G_title.remove(); }

void titleScreen() {
  zprint('T', "titleScreen");
  rt::trace("screen", "titleScreen");
  // Done once per restore, and before the daily lives are looked at.
  if (processFlags.justRestoredGame) {
    markTodayAsLastDayPlayed();
    processFlags.justRestoredGame = false;
  }
  addLivesEveryDayIfZero();
  economyState.reachedTitleScreen = true;
  removeAd();
  clearTitleGroup();
  titleMusic();

  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = "G_title";
  screenGroups.G_title = group;

  const bool notched = G.phoneHasNotch == "YES";
  const GameHeading heading = showGameHeading(group.get(), notched ? layoutUnits.H05 : layoutUnits.H01, -0.02);
  rt::Ref<rt::Text> subtitle = heading.subtitle;
  // The x read here, before the first move, is the home all later moves are measured from.
  sway(subtitle, heading.subtitle->x, 1);
  fw_buttonTouch(
      heading.title,
      [title = heading.title.get()](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        // Without this the title would not be ready for the next tap and the count could not go
        // on.
        title->enabled = true;
        hiddenRefill();
      },
      "gameTitle");

  BarButtonParams play;
  play.group = group.get();
  play.label = "Play!";
  play.font = 3;
  play.fontSize = 2 * layoutUnits.mainFontSize;
  play.top = heading.bottom() + layoutUnits.H01;
  play.name = "playButton";
  play.ignoreTouch = helpJustPressed;
  play.onRelease = [] {
    reportPage(7);
    playSound(audioState.s_newselection);
    goToScreen("matchScreen");
  };
  const BarButton playButton = newBarButton(play);
  makeMainAction(*playButton.bar);

  const float lastButton = registrationRow(*group, playButton.bottom());
  picture(*group, lastButton + f(layoutUnits.H01));
  leftColumn(*group);
  rightColumn(*group);
  versionLine(*group);

  group->y = f(layoutUnits.H);  // laid out in place, then it comes up from below
  changeScreens();
  reportPage(6);
  notificationsOnTitleScreen();

  if (processFlags.automationMode || recordsState.testAllVerses) {
    // In the test modes the game starts without a touch. A bar that has gone or is disabled means
    // the screen was already left or "Play!" already pressed, and then nothing happens.
    loop().after(1000, [bar = rt::Ref<rt::Rect>(playButton.bar)] {
      if (auto* b = bar.get(); b && b->enabled) {
        b->enabled = false;
        reportPage(7);
        goToScreen("matchScreen");
      }
    });
  }
}

// The login may end after the title screen has gone; the reference is then empty and there is
// nothing to restore. Otherwise the first child of the icon's group is enabled again, so the login
// can be retried.
void facebookLoginFailed_title() {
  auto icon = screensState.fb_B.lock();
  if (!icon) return;
  icon->alpha = 0.25f;
  if (auto group = std::dynamic_pointer_cast<rt::Group>(icon); group && group->numChildren() > 0) {
    group->children().front()->enabled = true;
  }
}

void afterConnectToFacebook_title() { goToScreen("matchScreen", 10, {"L_afterFBconnectSuccessful"}); }

}  // namespace tessaly
