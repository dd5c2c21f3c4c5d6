/*
 * Plays a timed opening: a black cover, a flash with thunder, a Bible passage fading in, then
 * music and the continue button. gameIntro builds the cover and the hidden text at once, and
 * timers counted from that moment do the rest. Until the last timer clears it,
 * baseState.transitionInStatus holds the buttons back. The timers keep references that they lock
 * before use, because the intro may have been removed in the meantime.
 */
#include "screens/intro_screen.h"

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "bible/shipped_text.h"
#include "bible/verse_lookup.h"
#include "match/continue_button.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

constexpr int kMatthew = 40;
constexpr double kLowestReference = 0.8;  // of the height

// Lays passage and reference out at `size`; returns the reference's lower edge.
float layOut(rt::Group& group, const std::string& passage, const std::string& reference, float size) {
  // Emptying the group first lets the caller lay out again and again at smaller sizes without
  // leaving old texts behind.
  group.clear();
  auto& display = rt::app().display();
  auto text = display.newText(&group, passage, f(0.025 * layoutUnits.W), f(layoutUnits.H08),
                              {layoutUnits.fonts[4], size, f(0.95 * layoutUnits.W), rt::TextAlign::Left});
  text->name = "introPassage";
  text->fill = rt::Paint::solid(1, 1, 1);
  auto under = display.newText(&group, reference, f(layoutUnits.W20), text->contentBounds().yMax + f(layoutUnits.H01),
                               {layoutUnits.fonts[4], 0.8f * size, 0, rt::TextAlign::Left});
  under->name = "introReference";
  under->fill = rt::Paint::solid(1, 1, 0);
  return under->contentBounds().yMax;
}

}  // namespace

std::string introPassageText() {
  // These five spaces are the indent, and the size test in the loop relies on their number: a
  // longer passage already holds a verse, so a space must part it from the next.
  std::string passage = "     ";
  for (const std::string& line : loadAndGetBibleVerses(kMatthew, "6:19-21", true)) {
    // Error lines are dropped, so if no verse is found the result is the indent alone.
    if (line.starts_with("ERROR")) continue;
    // "19  Don't lay up …" becomes "19 Don't lay up …".
    const auto gap = line.find("  ");
    if (passage.size() > 5) passage += ' ';
    passage += gap == std::string::npos ? line : line.substr(0, gap) + " " + line.substr(gap + 2);
  }
  return passage;
}

void gameIntro() {
  zprint('T', "gameIntro");
  rt::trace("screen", "gameIntro");
  auto& app = rt::app();
  auto& display = app.display();
  baseState.transitionInStatus = "inProcess";  // no button reacts until the continue button is up

  // Made before the text group, so it lies beneath the text while covering what was on screen.
  auto black = display.newRect(nullptr, 0, 0, f(layoutUnits.W), f(layoutUnits.H));
  black->name = "introBlack";
  black->fill = rt::Paint::solid(0, 0, 0);
  screenGroups.G_intro.remove();
  auto group = display.newGroup();
  group->name = "G_intro";
  group->alpha = 0;
  screenGroups.G_intro = group;

  const std::string passage = introPassageText();
  const std::string reference = "Matthew 6:19-21 (" + shippedTextShortName(G.translation.text()) + ")";
  // Each pass takes off 5 percent, so 50 becomes 47.5 and then 45.125, until the reference ends
  // within the upper 0.8 of the height. The limit of 4 ends the loop even if the text never fits.
  // Laying out comes before the size test, so the group is left at the final size.
  float size = f(1.25 * layoutUnits.mainFontSize);
  while (layOut(*group, passage, reference, size) > f(kLowestReference * layoutUnits.H) && size > 4) size *= 0.95f;
  reportPage(2);

  rt::Ref<rt::Rect> blackRef = black;
  rt::Ref<rt::Group> introRef = group;
  app.loop().after(1000, [] {
    auto lightning =
        rt::app().display().newImage(nullptr, "images/lightning.png", 0, 0, f(layoutUnits.W), f(layoutUnits.H));
    lightning->name = "lightning";
    rt::Ref<rt::Image> flash = lightning;
    // The flash stays for 100 ms, and the thunder starts as it goes.
    rt::app().loop().after(100, [flash]() mutable {
      playSound(audioState.s_thunder);
      flash.remove();
    });
  });
  app.loop().after(2100, [introRef] {
    auto intro = introRef.lock();
    if (!intro) return;
    rt::TransitionSpec fade;
    fade.to.alpha = 1;
    fade.time = 1000;
    rt::app().loop().transition(intro, fade);
  });
  app.loop().after(3000, [blackRef, introRef] {
    // Cleared before the intro is looked up, so the buttons are released even when the intro is
    // gone.
    baseState.transitionInStatus.clear();
    auto intro = introRef.lock();
    // The cover joins the group at the back, behind the text, and from then on leaves together
    // with it. Without a group it is removed here, or it would stay over the next screen.
    if (auto backdrop = blackRef.lock()) {
      if (intro)
        intro->insert(0, backdrop);
      else
        backdrop->removeSelf();
    }
    if (!intro) return;
    playMusic(audioState.readBibleMusic, -1, 3000, 2000);
    displayAndManageContinueButton("gameIntro", screenGroups.G_intro);
  });
}

}  // namespace tessaly
