#include "screens/tutorial_pane.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "match/continue_button.h"
#include "match/match_state.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

const rt::Color kWhite{1, 1, 1, 1}, kYellow{1, 1, 0, 1};

std::string rewardParagraph() {
  if (G.registration.number() > 0) {
    return "Because you have already connected, do your best to move up in the rankings!";
  }
  const std::string indent(15, ' ');
  return "CONNECT and Get...\n" + indent + "> " + std::to_string(screensState.goldForRegistration) + " Gold\n" +
         indent + "> " + std::to_string(screensState.livesForRegistration) + " Extra Lives\n" + indent +
         "> Unlimited Navigation\n" + indent + "> Worldwide Ranking\n" + indent + "> And More!";
}

struct Laid {
  double bottom = 0;         // the lower edge of the last icon
  bool listWrapped = false;  // a line of a list (the rewards) broke in two, losing its indent
};

// A text written as lines of its own is a list, whose lines must not wrap; prose may.
bool wrapsAListLine(const rt::Text& text) {
  const auto written = static_cast<std::size_t>(std::count(text.text().begin(), text.text().end(), '\n'));
  return written > 0 && text.layout().lines.size() > written + 1;
}

// Lays the content out at `base`.
Laid layOut(rt::Group& group, double base) {
  auto& display = rt::app().display();
  Laid laid;
  auto paragraph = [&](const std::string& text, double y, const rt::Color& colour, const char* name) {
    auto t = display.newText(&group, text, f(layoutUnits.W05), f(y),
                             {layoutUnits.fonts[2], f(base), f(0.9 * layoutUnits.W), rt::TextAlign::Left});
    t->name = name;
    t->fill = rt::Paint::solid(colour);
    laid.listWrapped = laid.listWrapped || wrapsAListLine(*t);
    return static_cast<double>(t->y + t->boxSize().y);
  };
  auto icon = [&](const char* image, const char* label, double y) {
    const float size = f(0.1 * layoutUnits.W);
    auto picture = display.newImage(&group, std::string("images/") + image, f(0.4 * layoutUnits.W), f(y), size, size);
    picture->name = label;
    auto text = display.newText(&group, label, picture->x + size + f(layoutUnits.W01), f(y) + size / 2,
                                {layoutUnits.fonts[2], f(base)});
    text->anchorY = 0.5f;
    text->fill = rt::Paint::solid(kWhite);
    return static_cast<double>(picture->y + size);
  };

  auto heading = display.newText(&group, "How to Play", f(layoutUnits.MW), f(layoutUnits.H01 + uiState.notchAddY),
                                 {layoutUnits.fonts[3], f(1.2 * base)});
  heading->name = "tutorialHeading";
  heading->anchorX = 0.5f;
  heading->fill = rt::Paint::solid(kWhite);
  const double headingBottom = heading->y + heading->boxSize().y;
  icon("emoji.png", "SCORE", headingBottom + layoutUnits.H01);
  const double goalBottom = paragraph(
      "GOAL: Keep the highest accuracy. HINT: The Bible Icon will let you read, so you can try and remember "
      "accurately.",
      headingBottom + layoutUnits.H08, kYellow, "tutorialGoal");
  icon("coin.png", "GOLD", goalBottom + layoutUnits.H01);
  const double rewardBottom = paragraph(rewardParagraph(), goalBottom + layoutUnits.H08, kWhite, "tutorialReward");
  icon("level.png", "LEVEL", rewardBottom + layoutUnits.H01);
  const double livesBottom = paragraph(
      "You only lose lives for a wrong answer. The Bible icon lets you read before you play. Use it to keep your "
      "accuracy high.",
      rewardBottom + layoutUnits.H08, kWhite, "tutorialLives");
  laid.bottom = icon("heart.png", "LIVES", livesBottom + layoutUnits.H01);
  return laid;
}

// Bottom left, beside the continue button: the player's settings open over the tutorial, and
// "Done" there comes back to it.
void addSettingsButton(rt::Group& group) {
  auto& display = rt::app().display();
  const float size = f(0.7 * layoutUnits.mainFontSize);
  auto label = display.newText(&group, "Settings", 0, 0, {layoutUnits.fonts[2], size});
  const rt::Vec2 box = label->boxSize();
  const float padX = size * 0.6f, padY = size * 0.3f;
  const float height = box.y + 2 * padY;
  const float middle = (continueButtonTop() + f(layoutUnits.H - layoutUnits.H01)) / 2;
  auto bar = display.newRoundedRect(&group, f(layoutUnits.W03), middle - height / 2, box.x + 2 * padX, height,
                                    f(layoutUnits.H01));
  bar->name = "settingsButton";
  bar->fill = rt::Paint::solid(layoutUnits.color0a);
  bar->strokeColor = layoutUnits.strokeColor1a;
  bar->strokeWidth = f(std::floor(layoutUnits.H01 * 0.5) + 1);
  label->toFront();
  label->x = bar->x + padX;
  label->y = bar->y + padY;
  label->fill = rt::Paint::solid(kWhite);
  rt::Node* self = bar.get();
  fw_buttonTouch(
      bar,
      [self](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        self->enabled = true;  // the tutorial stays under the settings, so it can open them again
        goToScreen("settingsScreen");
      },
      "Settings");
}

}  // namespace

void tutorialPane(const std::string& origin) {
  zprint('T', "tutorialPane from ", origin);
  rt::trace("screen", "tutorialPane " + origin);
  matchState.cameToTutorialPaneFrom = origin;
  screenGroups.G_tutorial.remove();
  auto& app = rt::app();
  auto group = app.display().newGroup();
  group->name = "G_tutorial";
  screenGroups.G_tutorial = group;
  // Smaller and smaller until the last icon clears the continue button's strip and each reward
  // keeps to its line (a tall, narrow screen wraps the list before it runs out of height).
  double base = 1.25 * layoutUnits.mainFontSize;
  for (int attempt = 1;; ++attempt) {
    const Laid laid = layOut(*group, base);
    if ((laid.bottom <= 0.88 * layoutUnits.H && !laid.listWrapped) || attempt == 60) break;
    group->clear();
    base *= 0.975;
  }
  if (auto title = screenGroups.G_title.lock()) {
    rt::TransitionSpec fade;
    fade.to.alpha = 0;
    fade.time = baseState.transitionTime;
    app.loop().transition(title, fade);
  }
  // Besides continue, a way back that never depends on a login.
  showCloseButton("tutorialPane", *group, CloseScreen::Tutorial);
  addSettingsButton(*group);
  if (auto* bar = screenGroups.G_icons.get()) bar->toFront();
  baseState.transitionInStatus.clear();
  baseState.transitionOutStatus.clear();
  go2(Step{1, "tutorialContinueButton",
           [] { displayAndManageContinueButton("tutorialPane", screenGroups.G_tutorial); }});
}

}  // namespace tessaly
