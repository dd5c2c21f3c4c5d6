#pragma once
// Screens opened on their own in a headless game, found by the names they give their objects.
#include <string>

#include "runtime/display/node.h"
#include "support/game_fixture.h"

namespace tessaly::testing {

class ScreenTest : public GameTest {
 protected:
  using GameTest::GameTest;
  void SetUp() override;
  // The first object of that name on the stage, or null.
  const rt::Node* named(const std::string& name) const;
  // Presses and releases at the middle of the named object; "" or what went wrong.
  std::string tapNamed(const std::string& name);
  // Opens a screen through the registry and lets it come in.
  void open(const std::string& screen);
};

}  // namespace tessaly::testing
