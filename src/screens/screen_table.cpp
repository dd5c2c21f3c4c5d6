/*
 * Makes up the table by which the game's screens are opened under a text name. An entry ties such
 * a name to a callable that takes a ScreenArgs, picks out the arguments by position, converts them
 * and calls the screen's own function. It also lists the addresses of the screen's display groups
 * and, for many screens, other screens with an effect for each. Control comes back here whenever
 * code elsewhere opens a screen by name, so these strings have to match the ones used in those
 * calls.
 */
#include "screens/screen_table.h"

#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "screens/ad_screen.h"
#include "screens/bible_finished.h"
#include "screens/choose_chapter.h"
#include "screens/choose_verse.h"
#include "screens/connect_screen.h"
#include "screens/email_registration_screen.h"
#include "screens/full_progress.h"
#include "screens/intro_screen.h"
#include "screens/level_up_screen.h"
#include "screens/match_screen.h"
#include "screens/more_lives_and_gold.h"
#include "screens/move_game_screen.h"
#include "screens/navigate_bible.h"
#include "screens/prize_wheel.h"
#include "screens/progress_ranking.h"
#include "screens/screens_state.h"
#include "screens/settings_screen.h"
#include "screens/splash_screen.h"
#include "screens/support_us.h"
#include "screens/terms_screen.h"
#include "screens/title_screen.h"
#include "screens/transfer_code_screen.h"
#include "screens/tutorial_pane.h"

namespace tessaly {

namespace {

// Gives a screen function without parameters the signature the table needs. The function is a
// template argument, so each screen gets its own small wrapper and nothing has to be captured.
// Only a function of type void() fits: default arguments are not part of a function's type, so a
// screen such as adScreen, which has a bool with a default, needs a lambda even though it can be
// called with none.
template <void (*screen)()>
void withoutArgs(const ScreenArgs&) {
  // Whatever arguments the caller gave are dropped here without any message.
  screen();
}

}  // namespace

// The whole table goes over in a single call, so a new screen is added as one more entry in this
// list.
void installScreenTable() {
  // Names are plain strings, so a misspelt one still compiles. Groups are given by address because
  // a screen puts a new group into its screenGroups member each time it is built; a copy taken
  // here would not follow that. Some entries share a group, as moveGameScreen and
  // transferCodeScreen do with G_transfer, and two have none. A name may stand twice in one list
  // with different groups: titleScreen lists matchScreen with kSlideUp for G_match and with
  // kFadeOut for G_icons. Arguments go by position: {"Gold", "MaybeLater", "1"} reaches
  // getMoreLivesAndGold as two texts and a flag.
  setScreenTable({
      {"splashScreen", withoutArgs<splashScreen>, {&screenGroups.G_splash}, "", {}},
      {"adScreen", [](const ScreenArgs& a) { adScreen(a.flag(0)); }, {&screenGroups.G_ad}, "", {"1"}},
      {"titleScreen",
       withoutArgs<titleScreen>,
       {&screenGroups.G_title},
       "",
       {},
       {{"connectScreen", kSlideUp},
        {"progressAndRankingScreen", kSlideUp},
        {"matchScreen", kSlideUp, &screenGroups.G_match},
        {"tutorialPane", kSlideUp},
        {"emailRegistrationScreen", kSlideUp},
        {"disclaimerScreen", kSlideUp},
        {"gameIntro", kSlideUp},
        {"chooseVerse", kSlideUp},
        {"fullProgressScreen", kSlideUp},
        {"levelUpScreen", kSlideUp},
        {"spinScreen", kSlideUp},
        {"levelUpScreen", kSlideUp, &screenGroups.G_rewardFireworks},
        {"splashScreen", kFadeOut},
        {"matchScreen", kFadeOut, &screenGroups.G_icons}}},
      {"gameIntro", withoutArgs<gameIntro>, {&screenGroups.G_intro}, "", {}},
      {"disclaimerScreen",
       withoutArgs<disclaimerScreen>,
       {&screenGroups.G_disclaimer},
       "",
       {},
       {{"splashScreen", kSlideUp}, {"gameIntro", kSlideUp}}},
      {"matchScreen",
       withoutArgs<matchScreen>,
       {&screenGroups.G_match, &screenGroups.G_icons},
       "titleScreen",
       {},
       {{"titleScreen", kFadeOut},
        {"matchScreen", kFadeOut, &screenGroups.G_match},
        {"chooseVerse", kFadeOut},
        {"connectScreen", kSlideUp},
        {"progressAndRankingScreen", kSlideUp},
        {"emailRegistrationScreen", kSlideUp},
        {"tutorialPane", kSlideUp},
        {"getMoreLivesAndGold", kSlideUp},
        {"levelUpScreen", kSlideUp},
        {"spinScreen", kSlideUp},
        {"fullProgressScreen", kSlideUp},
        {"supportUsScreen", kSlideUp}}},
      {"reviewRound",
       [](const ScreenArgs& a) {
         // This is the one entry that takes as many arguments as it is given. Two arguments
         // "43:3:16" and "1:1:1" become a vector of two texts in that order, and no arguments give
         // an empty vector, which is still passed on.
         std::vector<std::string> verses;
         for (std::size_t n = 0; n < a.size(); ++n) verses.push_back(a.text(n));
         reviewRound(verses);
       },
       {&screenGroups.G_match, &screenGroups.G_icons},
       "progressAndRankingScreen",
       {"43:3:16", "1:1:1"}},
      {"progressAndRankingScreen",
       withoutArgs<progressAndRankingScreen>,
       {&screenGroups.G_progress},
       "titleScreen",
       {},
       {{"matchScreen", kFadeOut, &screenGroups.G_match},
        {"titleScreen", kFadeOut},
        {"levelUpScreen", kFadeOut, &screenGroups.G_rewardFireworks},
        {"levelUpScreen", kSlideUp}}},
      {"fullProgressScreen",
       withoutArgs<fullProgressScreen>,
       {&screenGroups.G_fullProgress},
       "titleScreen",
       {},
       {{"titleScreen", kFadeOut}}},
      {"navigateBibleScreen",
       withoutArgs<navigateBibleScreen>,
       {&screenGroups.G_navigateBible},
       "titleScreen",
       {},
       {{"progressAndRankingScreen", kSlideUp}, {"titleScreen", kSlideUp}}},
      {"chooseChapter",
       [](const ScreenArgs& a) { chooseChapter(static_cast<int>(a.number(0, 1))); },
       {&screenGroups.G_navigateChapter},
       "titleScreen",
       {"19"},
       {{"navigateBibleScreen", kSlideUp}}},
      {"chooseVerse",
       [](const ScreenArgs& a) {
         // chooseVerse takes no parameters and the choice travels through screensState, so both
         // fields must be written before the call. The present values go in as fallbacks: opening
         // with "19" and "119" sets book 19 and chapter 119, while opening without arguments keeps
         // the book and chapter chosen before.
         screensState.chosenBook = static_cast<int>(a.number(0, screensState.chosenBook));
         // The chapter has its own fallback, so a call that gives only a book keeps the old
         // chapter number beside the new book.
         screensState.chosenChapter = static_cast<int>(a.number(1, screensState.chosenChapter));
         chooseVerse();
       },
       {&screenGroups.G_navigateVerse},
       "titleScreen",
       {"19", "119"},
       {{"chooseChapter", kSlideUp}}},
      {"tutorialPane",
       [](const ScreenArgs& a) { tutorialPane(a.text(0, "Title")); },
       {&screenGroups.G_tutorial},
       "",
       {"Title"}},
      {"supportUsScreen",
       [](const ScreenArgs& a) { supportUsScreen(a.text(0)); },
       {&screenGroups.G_supportUs},
       "",
       {"levelUpScreen"},
       {{"fullProgressScreen", kSlideUp},
        {"progressAndRankingScreen", kSlideUp},
        {"getMoreLivesAndGold", kSlideUp},
        {"matchScreen", kSlideUp, &screenGroups.G_read},
        {"levelUpScreen", kSlideUp},
        {"spinScreen", kSlideUp}}},
      {"levelUpScreen",
       [](const ScreenArgs& a) { levelUpScreen(static_cast<int>(a.number(0, 2))); },
       {&screenGroups.G_levelUp},
       "titleScreen",
       {"2"},
       {{"progressAndRankingScreen", kSlideUp}, {"fullProgressScreen", kFadeOut}, {"spinScreen", kFadeOut}}},
      {"spinScreen",
       withoutArgs<spinScreen>,
       {&screenGroups.G_spin},
       "titleScreen",
       {},
       {{"progressAndRankingScreen", kHideAtOnce}, {"levelUpScreen", kSlideUp}, {"titleScreen", kSlideUp}}},
      {"getMoreLivesAndGold",
       [](const ScreenArgs& a) { getMoreLivesAndGold(a.text(0, "Lives"), a.text(1), a.flag(2)); },
       {&screenGroups.G_message},
       "",
       {"Lives", "matchScreen"}},
      {"startGameOver", withoutArgs<startGameOver>, {}, "", {}},
      {"connectScreen",
       [](const ScreenArgs& a) { connectScreen(a.text(0)); },
       {&screenGroups.G_connect},
       "",
       {"L_pressedAgree"},
       {{"titleScreen", kSlideUp},
        {"progressAndRankingScreen", kSlideUp},
        {"matchScreen", kSlideUp, &screenGroups.G_match},
        {"tutorialPane", kSlideUp},
        {"splashScreen", kFadeOut},
        {"matchScreen", kFadeOut, &screenGroups.G_icons}}},
      {"emailRegistrationScreen",
       withoutArgs<emailRegistrationScreen>,
       {&screenGroups.G_emailReg},
       "titleScreen",
       {},
       {{"titleScreen", kSlideUp}, {"connectScreen", kSlideUp}, {"progressAndRankingScreen", kSlideUp}}},
      {"showWholeBibleFinished", withoutArgs<showWholeBibleFinished>, {}, "", {}},
      {"settingsScreen", withoutArgs<settingsScreen>, {&screenGroups.G_settings}, "", {}},
      {"moveGameScreen", withoutArgs<moveGameScreen>, {&screenGroups.G_transfer}, "", {}},
      {"transferCodeScreen", withoutArgs<transferCodeScreen>, {&screenGroups.G_transfer}, "", {}},
  });
}

}  // namespace tessaly
