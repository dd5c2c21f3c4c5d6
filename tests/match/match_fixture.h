#pragma once
// A new player on the match screen: headless, the records fresh with every default (John 1:1,
// 7 lives, 50 gold), fireworks prepared and the random draw seeded.
#include <stdexcept>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace tessaly::testing {

// The object behind a handle, which the test expects to be on screen.
template <class T>
T& shown(const rt::Ref<T>& ref) {
  T* object = ref.get();
  if (!object) throw std::logic_error("the display object is not there");
  return *object;
}

class MatchTest : public GameTest {
 protected:
  void SetUp() override;
  // Opens the match screen and lets everything fly in.
  void openMatch();
  // Taps answer k (by blank number, from 0) in the middle of its button.
  void tapAnswer(int k);
  // The answer number of the current blank, or -1.
  int rightAnswer() const;
  int wrongAnswer() const;
  // Taps the right answer, blank after blank, `ms` apart.
  void fillEveryBlank(double ms = 300);
  void tapIcon(const char* key);
  void writeShot(const std::string& name);
};

}  // namespace tessaly::testing
