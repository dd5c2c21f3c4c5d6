/*
 * Asks for first name, last name, nickname, e-mail and e-mail confirmation one after another in a
 * single native text field. "Next" and the keyboard's submit both end in runStep, which checks and
 * saves the current value, then moves on or finishes. The native field is not part of the screen's
 * group, so it is created after the slide-in and a timer removes it when the group moves or
 * disappears. The state in EmailSteps is shared by these callbacks, and the timer keeps it alive
 * while the screen stands.
 */
#include "screens/email_registration_screen.h"

#include <memory>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/alerts.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "identity/identity_state.h"
#include "identity/registration_fields.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/bar_button.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

rt::Native& native() { return rt::app().native(); }

// Steps count from 1, while inquiryEmailList and the field table count from 0, hence the step - 1
// in the lookups.
constexpr int kSteps = 5;
constexpr int kEmailStep = 4;
constexpr double kWatchField = 50;  // ms between looks whether the screen is still up

// The screen's state: it lives as long as the screen.
struct EmailSteps {
  int step = 1;
  bool done = false;
  // Null until the screen has slid in and again once it starts to leave; runStep does nothing
  // during those times.
  std::shared_ptr<rt::TextField> field;
  rt::Ref<rt::Rect> next;
  rt::Ref<rt::Text> nextLabel, label;
  double fieldX = 0, fieldY = 0, fieldWidth = 0, fieldHeight = 0;
};

// Gives the saved answer to prefill the field. The confirmation step has no entry and comes back
// empty, so the address really has to be typed a second time. The stored word "none" also counts
// as no answer.
std::string valueOfStep(int step) {
  const GamerField* fields[] = {&G.firstName, &G.lastName, &G.nickName, &G.email};
  if (step < 1 || step > kEmailStep) return {};
  const GamerField& field = *fields[step - 1];
  return field == "none" || field.absent() ? std::string() : field.text();
}

void showStep(EmailSteps& s) {
  if (auto* label = s.label.get()) label->setText(identityState.inquiryEmailList[static_cast<std::size_t>(s.step - 1)]);
  if (s.field) s.field->setText(valueOfStep(s.step));
}

void registered(EmailSteps& s) {
  // Set first: from here on runStep ignores further submits, and the "Next" handler leaves its
  // button alone.
  s.done = true;
  native().setKeyboardFocus(nullptr);
  // Only a player not yet registered is marked for the reward, so going through the form again
  // does not earn it twice.
  if (G.registration.number() != 1) {
    G.registration = 1;
    G.getRewardForRegistration = 1;  // paid at the next match
  }
  G.auth_type = "Email";
  saveGame();
  // Queued after the save, so the record is already stored when the registration info is sent.
  go2(Step{1, "sendRegistrationInfo", sendRegistrationInfo});
  if (auto* next = s.next.get()) next->visible = false;
  if (auto* text = s.nextLabel.get()) text->visible = false;
  showAlert("Email Connect Successful!", "Let's get Playing!", {"Okay"},
            [](const rt::AlertAnswer&) { goToScreen("titleScreen", 1, {"L_nextInquiryCode"}); });
}

// The one path for both ways of confirming a step. It needs a live field and an unfinished form,
// and it leaves the step unchanged when the check stops it.
void runStep(const std::shared_ptr<EmailSteps>& s) {
  if (s->done || !s->field) return;
  const std::string& name = identityState.inquiryEmailList[static_cast<std::size_t>(s->step - 1)];
  // A true result means the value was not accepted, so the same step stays up for another try.
  if (checkAndSaveField(name, *s->field)) return;
  playSound(audioState.s_newselection, 0.5);
  saveGame();
  if (s->step < kSteps) {
    ++s->step;
    showStep(*s);
    return;
  }
  // The confirmation is in. The form steps back to the e-mail before comparing, so that after a
  // mismatch the player is already at the address, prefilled with the saved one, and must pass
  // both steps again.
  s->step = kEmailStep;
  showStep(*s);
  // Compared as exact text: a difference in capitals alone counts as a mismatch.
  if (G.email.text() == G.emailConfirmation.text()) {
    registered(*s);
    return;
  }
  showAlert("Email Confirmation",
            "Your Email Confirmation did not Match. You'll need to enter your Email twice with exactly the same "
            "address. So, let's try again!",
            {"Okay"});
}

// The native field stands above the game, outside the screen's group: it is put up once the
// screen has slid in and taken down as soon as the screen starts to leave or is gone.
void watchField(const std::shared_ptr<EmailSteps>& s) {
  auto group = screenGroups.G_emailReg.lock();
  // At rest the group stands at y 0, so any other value means that it is sliding away.
  if (!group || group->y != 0) {
    native().removeTextField(s->field);
    // Dropping the field also ends the watch: no new timer is set, and the state it held can be
    // freed.
    s->field = nullptr;
    return;
  }
  // The timer's copy of the pointer is what keeps the state alive between looks, as the other
  // lasting callbacks hold it weakly.
  rt::app().loop().after(kWatchField, [s] { watchField(s); });
}

void putUpField(const std::shared_ptr<EmailSteps>& s) {
  // The player may have closed the screen during the slide-in; a field created now would be left
  // standing over another screen.
  if (!screenGroups.G_emailReg) return;
  s->field = createField(s->fieldX, s->fieldY, s->fieldWidth, s->fieldHeight);
  // The state owns the field and the field owns this handler, so a strong pointer here would close
  // a circle and neither would be freed.
  s->field->onInput = [weak = std::weak_ptr<EmailSteps>(s)](const std::string& phase, rt::TextField&) {
    auto steps = weak.lock();
    // Only a submit counts, not each keystroke. While an alert is up, the keyboard must not
    // confirm a step behind it.
    if (phase != "submitted" || !steps || native().alertShowing()) return;
    if (!baseState.transitionInStatus.empty() || !baseState.transitionOutStatus.empty()) return;
    runStep(steps);
  };
  showStep(*s);
  native().setKeyboardFocus(s->field);
  // Started last, since it expects the field to exist and the group to be at rest.
  watchField(s);
}

}  // namespace

void emailRegistrationScreen() {
  zprint('T', "emailRegistrationScreen");
  rt::trace("screen", "emailRegistrationScreen");
  auto& display = rt::app().display();
  screenGroups.G_emailReg.remove();
  auto group = display.newGroup();
  group->name = "G_emailReg";
  screenGroups.G_emailReg = group;
  auto steps = std::make_shared<EmailSteps>();

  auto heading = display.newText(
      group.get(), "Connect via Email", f(layoutUnits.MW), f(layoutUnits.H05),
      {layoutUnits.fonts[5], f(1.1 * layoutUnits.mainFontSize), f(0.96 * layoutUnits.W), rt::TextAlign::Center});
  heading->anchorX = 0.5f;
  heading->name = "emailHeading";
  heading->fill = rt::Paint::solid(1, 1, 0);
  auto label = display.newText(
      group.get(), identityState.inquiryEmailList.front(), f(layoutUnits.MW),
      heading->contentBounds().yMax + f(layoutUnits.H05),
      {layoutUnits.fonts[4], f(layoutUnits.mainFontSize), f(0.96 * layoutUnits.W), rt::TextAlign::Center});
  label->anchorX = 0.5f;
  label->name = "fieldLabel";
  label->fill = rt::Paint::solid(1, 1, 1);
  screensState.label_D = label;
  steps->label = label;

  // The field's place is worked out now, while the group is laid out at y 0, and used later in
  // screen coordinates; this is why the group is shifted down only after the layout.
  steps->fieldX = layoutUnits.W * 0.15;
  steps->fieldY = label->contentBounds().yMax + layoutUnits.H02;
  steps->fieldWidth = layoutUnits.W70;
  steps->fieldHeight = layoutUnits.mainFontSize;
  // The yellow frame belongs to the group and slides in with it, marking the spot where the native
  // field will appear. It is one frame width larger on each side.
  const float frame = f(layoutUnits.W01);
  auto border = display.newRect(group.get(), f(steps->fieldX) - frame, f(steps->fieldY) - frame,
                                f(steps->fieldWidth) + 2 * frame, f(steps->fieldHeight) + 2 * frame);
  border->name = "fieldFrame";
  border->fill = rt::Paint::none();
  border->strokeColor = {1, 1, 0, 1};
  border->strokeWidth = f(0.004 * layoutUnits.W);

  BarButtonParams next;
  next.group = group.get();
  next.label = "Next";
  next.top = steps->fieldY + steps->fieldHeight + layoutUnits.H05;
  next.name = "nextButton";
  // Held weakly, so a press before the field is up still finds the state, while one after the
  // state is gone does nothing.
  next.onRelease = [weak = std::weak_ptr<EmailSteps>(steps)] {
    auto s = weak.lock();
    if (!s) return;
    runStep(s);
    auto* bar = s->next.get();
    // The same button serves every step, so it is made usable again after each press, accepted or
    // not. After registration it stays off.
    if (!bar || s->done) return;
    bar->enabled = true;
    bar->fill = rt::Paint::solid(layoutUnits.color2a);
  };
  const BarButton nextButton = newBarButton(next);
  steps->next = nextButton.bar;
  steps->nextLabel = nextButton.label;

  group->y = f(layoutUnits.H);  // laid out in place, then it comes up from below
  // The callback holds the state until the slide-in is over; from then on the watch timer takes
  // over.
  groupsIn(1, {{1, "G_emailReg", screenGroups.G_emailReg, [steps] { putUpField(steps); }}});
  groupsOutReplacedBy("emailRegistrationScreen");
  showCloseButton("emailRegistrationScreen", *group, CloseScreen::EmailRegistration);
}

}  // namespace tessaly
