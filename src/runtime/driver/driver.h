#pragma once
// Drives a runtime from outside, as a player would: by what is on screen rather than by
// pixels. Backs the headless script runner (`tessaly --headless --script FILE`) and the
// flow tests. Every action answers with an empty text on success or a clear reason.
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/core/clock.h"
#include "runtime/display/node.h"

namespace rt {

class Runtime;

class Driver {
 public:
  explicit Driver(Runtime& runtime) : rt_(runtime) {}

  void advance(Millis ms);
  // The topmost visible text showing exactly `text` (overlay first), or null.
  Text* find(const std::string& text) const;
  std::string tap(const std::string& text);
  std::string tapXY(float x, float y);
  std::string answer(const std::string& button);
  std::string type(const std::string& text);
  std::string key(const std::string& name);
  std::string shot(const std::filesystem::path& png);
  std::string dump(const std::filesystem::path& json);
  // Every visible object, in drawing order: type, name, text, bounds, fill, opacity.
  nlohmann::json dumpJson() const;

  // Runs script lines (`wait MS`, `tap TEXT`, `tapxy X Y`, `answer BUTTON`, `type TEXT`,
  // `key NAME`, `shot FILE`, `dump FILE`, `quit`; "#" starts a comment). Stops at the first
  // line that cannot be carried out: "line N: reason".
  std::string runScript(std::istream& script);

 private:
  Runtime& rt_;
};

}  // namespace rt
