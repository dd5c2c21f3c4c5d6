#pragma once
// The screen registry: every screen of the game under one name, with what it shows and where
// its close button leads. A screen opens another through its name, never by including it, so
// the layers below the screens can still hand over to them ("back to the title screen", "back
// to play"). The table itself is filled by the screens layer (screens/screen_table.cpp).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/display_refs.h"

namespace tessaly {

// What a screen is opened with: plain texts, read by position. Most screens take none.
class ScreenArgs {
 public:
  ScreenArgs() = default;
  ScreenArgs(std::initializer_list<std::string> values) : values_(values) {}
  explicit ScreenArgs(std::vector<std::string> values) : values_(std::move(values)) {}
  std::string text(std::size_t index, const std::string& fallback = {}) const;
  double number(std::size_t index, double fallback = 0) const;
  bool flag(std::size_t index) const;  // "1", "true" or "yes"
  std::size_t size() const { return values_.size(); }

 private:
  std::vector<std::string> values_;
};

// How a replaced screen leaves: groupsOut's modes.
inline constexpr int kFadeOut = 0, kSlideUp = 1, kHideAtOnce = 3;

// What goes when a screen comes: the groups of another screen. `only` narrows it to one group
// that screen puts up, its own or one it shows over itself (the reading view over the match).
struct Replaced {
  std::string screen;
  int mode = kSlideUp;
  const GroupRef* only = nullptr;
};

struct ScreenEntry {
  std::string name;                             // as the game calls it: "titleScreen"
  std::function<void(const ScreenArgs&)> open;  // builds the screen now
  std::vector<const GroupRef*> groups;          // the groups it shows (base/screen_groups.h)
  std::string closeLeadsTo = "titleScreen";     // empty: the screen has no close button
  std::vector<std::string> sampleArgs;          // opens it in a typical state (checks, --open)
  std::vector<Replaced> replaces;               // what it takes out as it comes, in this order
};

void setScreenTable(std::vector<ScreenEntry> table);
const std::vector<ScreenEntry>& screenTable();
const ScreenEntry* findScreen(std::string_view name);

// Opens the named screen now. An unknown name tells the player rather than dead-ending.
void openScreen(std::string_view name, const ScreenArgs& args = {});
// The usual way from a touch handler: opens the screen `delayMs` later through go2.
void goToScreen(std::string_view name, double delayMs = 1, ScreenArgs args = {});

}  // namespace tessaly
