/*
 * Opens screens and finds or taps their objects by name. A tap searches the stage depth first,
 * takes the middle of the object's content bounds and passes that point to the driver, whose reply
 * goes back to the test. Set-up fills the unset gamer variables once the base fixture is ready.
 */
#include "screens/screen_fixture.h"

#include "base/screen_registry.h"
#include "runtime/display/display.h"
#include "state/gamer_fields.h"

namespace tessaly::testing {

namespace {

const rt::Node* findNamedIn(const rt::Group& group, const std::string& name) {
  for (const auto& child : group.children()) {
    // A group is compared before its contents, so it wins over an object of the same name inside
    // it.
    if (child->name == name) return child.get();
    if (child->kind() == rt::NodeKind::Group) {
      if (const rt::Node* found = findNamedIn(static_cast<const rt::Group&>(*child), name)) return found;
    }
  }
  return nullptr;
}

}  // namespace

void ScreenTest::SetUp() {
  GameTest::SetUp();
  setUnsetGamerVariables();
}

const rt::Node* ScreenTest::named(const std::string& name) const {
  return findNamedIn(const_cast<ScreenTest*>(this)->display().stage(), name);
}

std::string ScreenTest::tapNamed(const std::string& name) {
  const rt::Node* node = named(name);
  if (!node) return "nothing called " + name;
  const rt::Bounds b = node->contentBounds();
  return driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

void ScreenTest::open(const std::string& screen) {
  openScreen(screen);
  advance(600);
}

}  // namespace tessaly::testing
