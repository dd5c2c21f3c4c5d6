/*
 * Adds a startGame entry by copying the screen table, appending to it and setting it again, so
 * each call appends another.
 */
#include "flow/start_game_entry.h"

#include "base/clear_groups.h"
#include "base/screen_registry.h"
#include "flow/startup.h"

namespace tessaly {

void installStartGameEntry() {
  std::vector<ScreenEntry> table = screenTable();
  table.push_back({"startGame", [](const ScreenArgs&) { clearAllGroupsAndOptionallyGoTo(startGame); }, {}, "", {}});
  setScreenTable(std::move(table));
}

}  // namespace tessaly
