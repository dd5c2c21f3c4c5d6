/*
 * Turns a text request into a hook that continueGame schedules at the hand-over. The request is
 * checked against the screen registry at once, so a wrong name is reported before the start runs.
 */
#include "flow/open_for_development.h"

#include <sstream>

#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"

namespace tessaly {

bool openScreenForDevelopment(const std::string& request, std::string& error) {
  // Only the first colon ends the name: "reviewRound:43:3:16" gives the screen reviewRound and the
  // single value "43:3:16".
  const auto colon = request.find(':');
  const std::string name = request.substr(0, colon);
  std::vector<std::string> values;
  if (colon != std::string::npos) {
    std::stringstream list(request.substr(colon + 1));
    for (std::string value; std::getline(list, value, ',');) values.push_back(value);
  }
  const ScreenEntry* entry = findScreen(name == "match" ? "matchScreen" : name);
  if (!entry) {
    error = "--open: no screen called \"" + name + "\"; the screens are:";
    for (const ScreenEntry& screen : screenTable()) error += " " + screen.name;
    return false;
  }
  // A request without values, or with nothing after the colon, uses the screen's sample arguments.
  ScreenArgs args = values.empty() ? ScreenArgs(entry->sampleArgs) : ScreenArgs(std::move(values));
  processFlags.openAtHandOver = [screen = entry->name, args = std::move(args)] {
    screenGroups.G_splash.remove();
    openScreen(screen, args);
  };
  return true;
}

}  // namespace tessaly
