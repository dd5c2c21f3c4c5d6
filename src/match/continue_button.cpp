/*
 * Builds the continue button for a screen and decides, at the moment of the press, where it leads.
 * displayAndManageContinueButton takes down the previous button, makes a new one inside the given
 * group and wires its touch to continuePressed, which compares that group with the known screen
 * groups to choose the way out. matchState and uiState hold the current button, its circle and its
 * transition, so that a later call can clear them away. On the progress screens the button may
 * move aside for a Bible navigation button. In the developer modes a timer presses it through the
 * same continuePressed.
 */
#include "match/continue_button.h"

#include <memory>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/alerts.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "economy/level_due.h"
#include "effects/rotating_circles.h"
#include "identity/facebook.h"
#include "match/completion.h"
#include "match/match_state.h"
#include "match/pending_calls.h"
#include "match/sharing.h"
#include "online/access_db.h"
#include "online/online_state.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/records_state.h"
#include "state/saved_files.h"
#include "ui/buttons.h"
#include "ui/keyboard_play.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

enum class Screen { Intro, Match, Reading, Tutorial, Progress, FullProgress, Other };

// Tells the screen by comparing the pointer with the groups now held in screenGroups. Null has to
// be answered first: a screen that is not up also gives null, so a group that has gone would
// otherwise pass for the intro.
Screen screenOf(const rt::Group* group) {
  if (!group) return Screen::Other;
  if (group == screenGroups.G_intro.get()) return Screen::Intro;
  if (group == screenGroups.G_read.get()) return Screen::Reading;
  if (group == screenGroups.G_match.get()) return Screen::Match;
  if (group == screenGroups.G_tutorial.get()) return Screen::Tutorial;
  if (group == screenGroups.G_progress.get()) return Screen::Progress;
  if (group == screenGroups.G_fullProgress.get()) return Screen::FullProgress;
  return Screen::Other;
}

// W cancels out, so the size follows the height alone: 0.155 * H * 9 / 16. With H = 1920 that is
// 167.4, which is 0.155 of the width of a 1080 by 1920 screen; a wider screen of the same height
// gets the same button.
float buttonSize() { return f(0.155 * layoutUnits.W * (layoutUnits.H / layoutUnits.W) / (16.0 / 9.0)); }

bool raisedBottom() { return onlineState.isIOS == 1 || processFlags.simulator; }

// y grows downwards, so the margin is taken off H. With H = 1000 and H01 = 10 the bottom is at
// 990, or at 973 where raisedBottom() adds 17.
float buttonBottom() { return f(layoutUnits.H) - f(layoutUnits.H01 + (raisedBottom() ? 0.017 * layoutUnits.H : 0)); }

void leaveFullProgress() {
  if (const auto level = nextLevelUpDue()) {
    goToScreen("levelUpScreen", 1, {std::to_string(*level)});
  } else {
    go2(Step{1, "go2AfterProgressRankingScreen", go2AfterProgressRankingScreen});
  }
}

void leaveTutorial() {
  // The login takes the place of the title screen here, and the first callback moves on to the
  // match. The second callback does nothing, so the button is enabled again after half a second
  // and the player can press once more.
  if (matchState.cameToTutorialPaneFrom == "FBonTitleScreen" && !onlineState.noInternet && facebookAvailable()) {
    loginToFacebook([] { goToScreen("matchScreen", 10, {"L_afterFBconnectSuccessful"}); }, [] {});
    loop().after(500, [] {
      if (auto* button = uiState.continue_B.get()) button->enabled = true;
    });
    return;
  }
  goToScreen("titleScreen");
}

void continuePressed(const GroupRef& screen) {
  playSound(audioState.s_newselection, 0.5);
  // The screen is looked up at the press, not when the button was made, so a group removed in
  // between ends in Other, which logs and goes nowhere.
  switch (screenOf(screen.get())) {
    case Screen::Intro:
      reportPage(3);
      goToScreen("disclaimerScreen");
      break;
    case Screen::Match: completedVerseNowSaveProgressAndGotoNextVerseOrProgressScreen(100); break;
    case Screen::Reading:
      // The reading lies over the match, so there is no screen to go to: its group is taken away,
      // and clearing readMode lets the countdown take seconds again and the match keys work.
      screenGroups.G_read.remove();
      matchState.readMode = false;
      playNextGameMusic();
      break;
    case Screen::Tutorial: leaveTutorial(); break;
    case Screen::Progress: continueFromProgressRankingScreen(); break;
    case Screen::FullProgress: leaveFullProgress(); break;
    case Screen::Other: zprint('T', "continue: the screen it stood on has gone"); break;
  }
}

// The button presses itself for developers; it waits while a screen change runs.
void pressForDevelopers(const GroupRef& screen, rt::Node* button) {
  const bool progress = screenOf(screen.get()) == Screen::Progress;
  rt::Ref<rt::Node> ref = button->shared_from_this();
  auto press = [ref, screen] {
    rt::Node* self = ref.get();
    // The button may have been removed or already pressed while the timer ran. Disabling it before
    // continuePressed keeps a second press by this route out.
    if (!self || !self->enabled) return false;
    self->enabled = false;
    zprint('A', "continue pressed by itself");
    continuePressed(screen);
    return true;
  };
  if (recordsState.testAllVerses) {
    const double wait = progress ? 2000 : 1000;
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [press, wait, attempt, ref] {
      if (!ref) return;
      // Both statuses must be empty before the press. Otherwise the attempt is put off by another
      // wait, again and again, until the change is over or the button has gone.
      if (baseState.transitionInStatus.empty() && baseState.transitionOutStatus.empty()) {
        press();
        return;
      }
      loop().after(wait, *attempt);
    };
    loop().after(wait, *attempt);
  } else if (processFlags.automationMode && screenOf(screen.get()) != Screen::Reading) {
    // Automation waits once and does not look at the transitions. The reading is left out, so this
    // mode does not close it by itself.
    loop().after(progress ? 2500 : 1000, [press] { press(); });
  }
}

void navigationUnlockedOnProgress(rt::Group& group, float size, float bottomY, rt::Node& circle, rt::Node& image) {
  // The field steps from 1 to 2 and is saved, so the next visit skips the congratulation.
  // Automation skips the alert but still takes the step, and the navigation button is drawn when
  // the field is 2.
  if (G.bibleNavigationUnlocked.number() == 1) {
    if (!processFlags.automationMode)
      showAlert("Congratulations!", "You have unlocked Unlimited Navigation!", {"Okay"});
    G.bibleNavigationUnlocked = 2;
    saveGame();
  }
  if (G.bibleNavigationUnlocked.number() != 2) return;
  // Four slots of the button's size share the width, with W01 at either edge and three equal gaps.
  // With W = 1000, W01 = 10 and size = 155 the gap is 120, and slots 2 and 3 have their centres at
  // 362.5 and 637.5. Continue moves from the middle to slot 3, and the outer slots stay free for
  // the link buttons in the corners.
  const float gap = (f(layoutUnits.W) - 4 * size - 2 * f(layoutUnits.W01)) / 3;
  auto slotCentre = [&](int slot) {
    return f(layoutUnits.W01) + static_cast<float>(slot - 1) * (size + gap) + size / 2;
  };
  circle.x = image.x = slotCentre(3);
  IconButtonParams bible;
  bible.group = &group;
  bible.filenames = {"bibleicon.png"};
  bible.onEventRoutine = [](const rt::TouchEvent&) {
    playSound(audioState.s_newselection, 0.5);
    goToScreen("navigateBibleScreen", 10);
  };
  bible.x = slotCentre(2) - size / 2;
  bible.y = bottomY - size;
  bible.width = size;
  bible.circles = true;
  fw_newIconButton(bible).group->name = "bibleNavigationButton";
}

// The two pages linked from the progress screen; each invites with turning circles until used once.
void linkButton(rt::Group& group, const char* image, GamerField GamerRecord::*clicked, TextSetting setting, float x,
                float y, float size) {
  auto& display = rt::app().display();
  auto circle = display.newCircle(&group, x, y, size / 2);
  circle->name = image;
  circle->fill = rt::Paint::solid(0, 0, 0, 0.45f);
  auto picture = display.newImage(&group, std::string("images/") + image, x, y, size, size);
  // Shared with the touch handler, which has to stop the circles at the first press. It stays
  // empty when the page was opened before.
  auto circles = std::make_shared<std::optional<RotatingCircles>>();
  if (!((G.*clicked) == "YES")) *circles = showRotatingCircles(&group, picture.get(), false);
  rt::Node* self = picture.get();
  fw_buttonTouch(
      picture,
      [self, clicked, setting, circles](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        // Enabled again at once, so that the link can be pressed more than once.
        self->enabled = true;
        const std::string address = settings().text(setting);
        if ((G.*clicked) == "YES") {
          matchState.gotoURL = address;
          gotoURL();
          return;
        }
        // The first press is recorded and saved before the page opens, and the opening is put off
        // by a second through go2. Later presses take the short way above.
        G.*clicked = "YES";
        saveGame();
        sendCommandAfter(10, "updateMainGameVariables");
        if (*circles) {
          loop().cancel((*circles)->turning);
          (*circles)->image.remove();
        }
        go2(Step{1000, "gotoURL", [address] {
                   matchState.gotoURL = address;
                   gotoURL();
                 }});
      },
      image);
}

}  // namespace

void displayAndManageContinueButton(const std::string& name, const GroupRef& screen) {
  matchState.currentContinueButtonGroup = screen;
  auto group = screen.lock();
  if (!group) {
    zprint('T', "displayAndManageContinueButton: ", name, " has gone");
    return;
  }
  zprint('T', "displayAndManageContinueButton: ", name);
  auto& display = rt::app().display();
  const float size = buttonSize();
  const float bottomY = buttonBottom();
  // The old transition is cancelled before its group is removed; after that the handles in
  // matchState are free to take those of the new button.
  loop().cancel(matchState.continueTransition);
  matchState.G_continue.remove();

  auto button = display.newGroup(nullptr);
  button->name = "G_continue";
  matchState.G_continue = button;
  auto circle = display.newCircle(button.get(), f(layoutUnits.MW), bottomY - size / 2, size / 2);
  circle->name = "continueCircle";
  circle->anchorX = circle->anchorY = 0.5f;
  circle->fill = rt::Paint::solid(0, 0, 0, 0.65f);
  matchState.continue_C = circle;
  auto image = display.newImage(button.get(), "images/continue.png", f(layoutUnits.MW), bottomY - size / 2, size, size);
  image->name = "continue";
  image->anchorX = image->anchorY = 0.5f;
  uiState.continue_B = image;

  const Screen on = screenOf(group.get());
  if (on == Screen::Progress || on == Screen::FullProgress) {
    // This comes before the turning circles are asked for, as it may move the image they belong
    // to.
    navigationUnlockedOnProgress(*button, size, bottomY, *circle, *image);
  }
  if (auto circles = showRotatingCircles(button.get(), image.get(), false)) {
    matchState.continueTransition = circles->turning;
    matchState.continueCircles_D = circles->image.lock();
  }
  image->toFront();
  group->insert(button);

  if (on == Screen::Progress) {
    const float link = size, inset = f(layoutUnits.H01);
    // The links go into the screen's own group and not into the button's, so replacing the
    // continue button does not take them away.
    linkButton(*group, "knowgod.png", &GamerRecord::clickedKnowGod, "knowGodAddress", inset,
               f(layoutUnits.H) - inset - link, link);
    linkButton(*group, "jfp.png", &GamerRecord::clickedJFP, "jesusFilmAddress", f(layoutUnits.W) - inset - link,
               f(layoutUnits.H) - inset - link, link);
  }

  // The handler keeps a reference that does not own the screen, so the button cannot keep alive
  // the group it stands in.
  fw_buttonTouch(
      image,
      [screen](const rt::TouchEvent& e) {
        if (e.phase == rt::TouchPhase::Ended) continuePressed(screen);
      },
      "continue " + name);
  makeMainAction(*image);
  image->keyboardName = "Continue";  // a picture of an arrow, with no text to read aloud
  pressForDevelopers(screen, image.get());
}

// Worked out from the same two helpers as the button itself, so it can be asked before the button
// is made. With H = 1000, H01 = 10 and no raised bottom it is 990 - 87.2 = 902.8.
float continueButtonTop() { return buttonBottom() - buttonSize(); }

}  // namespace tessaly
