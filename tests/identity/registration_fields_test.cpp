// The checks of the e-mail registration fields: what is stored, what the field shows after,
// and every refusal with its message.
#include "identity/registration_fields.h"

#include <gtest/gtest.h>

#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"

namespace {

using tessaly::G;

// Puts texts into a real field, passes it to checkAndSaveField and compares three things: the
// error, what the field shows afterwards and what the player record G holds. One table covers
// accepted and refused entries. A second test types through the driver instead, to check the limit
// on the field's length.
class RegistrationFields : public tessaly::testing::GameTest {
 protected:
  // Checks `typed` as field `name`; the error, or "" when it was accepted.
  std::string check(const std::string& name, const std::string& typed) {
    field_->setText(typed);
    const auto error = tessaly::checkAndSaveField(name, *field_);
    // A refusal is returned and also shown as an alert. The alert is answered here, so that it
    // does not stay open over the next entry.
    if (error) {
      EXPECT_EQ(app().native().topAlertTitle(), "Message");
      driver().answer("Okay");
      advance(5);
    }
    return error.value_or("");
  }
  std::shared_ptr<rt::TextField> field_ = nullptr;
  void SetUp() override {
    GameTest::SetUp();
    field_ = tessaly::createField(10, 10, 200, 30);
  }
};

TEST_F(RegistrationFields, EntriesAreTrimmedCheckedAndStored) {
  // The member pointer says where in G an accepted entry must land; nullptr marks a refusal. The
  // nickname's minimum counts bytes: "Eve" has three and is refused, while "Éva" has four because
  // É takes two. "scrapbook" passes although it contains a refused word.
  struct Case {
    const char* field;
    const char* typed;
    const char* error;  // "" when accepted
    const char* shown;  // in the field afterwards
    tessaly::GamerField tessaly::GamerRecord::*stored;
  } cases[] = {
      {"First Name", "  Ruth  ", "", "Ruth", &tessaly::GamerRecord::firstName},
      {"First Name", "   ", "Your First Name cannot be blank", "", nullptr},
      {"Last Name", "", "Your Last Name cannot be blank", "", nullptr},
      {"Last Name", "O'Brien \\ 100%", "", "O'Brien \\ 100%", &tessaly::GamerRecord::lastName},
      {"Nickname", "", "Your Nickname cannot be blank", "", nullptr},
      {"Nickname", "Eve", "Your Nickname must have at least 4 characters", "Eve", nullptr},
      {"Nickname", "Éva", "", "Éva", &tessaly::GamerRecord::nickName},  // four bytes
      {"Nickname", "tit", "Sorry, we cannot accept an inappropriate word. Please try again.", "tit", nullptr},
      {"Nickname", "crap", "Sorry, we cannot accept an inappropriate word. Please try again.", "crap", nullptr},
      {"Nickname", "Crap", "", "Crap", &tessaly::GamerRecord::nickName},
      {"Nickname", "scrapbook", "", "scrapbook", &tessaly::GamerRecord::nickName},
      {"Email Address", " Ruth@Bethlehem.Example ", "", "ruth@bethlehem.example", &tessaly::GamerRecord::email},
      {"Email Address", "", "You must type a valid Email Address", "", nullptr},
      {"Email Address", "ruth@bethlehem", "You must type a valid Email Address", "ruth@bethlehem", nullptr},
      {"Email Address", "ruth.bethlehem", "You must type a valid Email Address", "ruth.bethlehem", nullptr},
      {"Email Address", "ruth @bethlehem.example", "You must type a valid Email Address", "ruth @bethlehem.example",
       nullptr},
      {"Confirm Email", "RUTH@Bethlehem.example", "", "ruth@bethlehem.example",
       &tessaly::GamerRecord::emailConfirmation},
      {"Confirm Email", "anything", "", "anything", &tessaly::GamerRecord::emailConfirmation},
  };
  for (const Case& c : cases) {
    // Only a refusal needs the state from before: the three values, joined into one text, must
    // read the same after the check.
    const std::string before = c.stored ? std::string() : G.email.text() + G.firstName.text() + G.nickName.text();
    EXPECT_EQ(check(c.field, c.typed), c.error) << c.field << " " << c.typed;
    EXPECT_EQ(field_->text(), c.shown) << c.field << " " << c.typed;
    if (c.stored) {
      EXPECT_EQ((G.*c.stored).text(), c.shown) << c.field << " " << c.typed;
    } else {
      EXPECT_EQ(G.email.text() + G.firstName.text() + G.nickName.text(), before) << "refused but stored: " << c.typed;
    }
  }
}

TEST_F(RegistrationFields, AFieldHoldsAtMostItsMaximumWithoutCuttingACharacter) {
  // Typed text goes to the field that has the focus, so the focus is set before the driver types.
  app().native().setKeyboardFocus(field_);
  field_->setText("");
  EXPECT_EQ(driver().type(std::string(10 * 1024, 'a')), "");
  // Each "a" is one byte, so the size in bytes equals the number of characters here.
  EXPECT_EQ(field_->text().size(), tessaly::kMaxFieldCharacters);
  field_->setText(std::string(tessaly::kMaxFieldCharacters - 1, 'a'));
  // One place is left. An emoji takes four bytes but counts as one character, so the first goes in
  // whole and the second is dropped, not cut.
  EXPECT_EQ(driver().type("\xF0\x9F\x99\x8F\xF0\x9F\x99\x8F"), "");  // two emoji, one fits
  EXPECT_EQ(field_->text(), std::string(tessaly::kMaxFieldCharacters - 1, 'a') + "\xF0\x9F\x99\x8F");
}

}  // namespace
