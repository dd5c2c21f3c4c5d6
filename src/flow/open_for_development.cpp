/*
 * Opens one registered screen from a text such as "match:3,5". openScreenForDevelopment splits the
 * text and looks the name up at once, so an unknown name is reported immediately; openWhenStarted
 * then polls every 100 until start-up has finished, and only after that schedules the opening.
 */
#include "flow/open_for_development.h"

#include <sstream>

#include "base/go2.h"
#include "base/screen_registry.h"
#include "base/variables.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

// The start-up hands over this long after it has finished.
constexpr double kAfterHandOver = 2001 + 100;

void openWhenStarted(const std::string& name, const ScreenArgs& args) {
  if (!processFlags.finallyFinishedInit) {
    // Name and arguments are captured by value, since the callback runs after this call has
    // returned.
    rt::app().loop().after(100, [name, args] { openWhenStarted(name, args); });
    return;
  }
  go2(Step{kAfterHandOver, name, [name, args] {
             V.G_splash.remove();
             openScreen(name, args);
           }});
}

}  // namespace

bool openScreenForDevelopment(const std::string& request, std::string& error) {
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
  // A name alone, or one with nothing after the colon, leaves values empty and opens with the
  // entry's sample arguments.
  openWhenStarted(entry->name, values.empty() ? ScreenArgs(entry->sampleArgs) : ScreenArgs(std::move(values)));
  return true;
}

}  // namespace tessaly
