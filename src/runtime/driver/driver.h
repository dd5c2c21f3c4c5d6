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
  // The topmost visible object called `name` (overlay first), or null.
  Node* findNamed(const std::string& name) const;
  // The visible object at `path`, as the dump shows it ("stage/G_match/#3"), or null.
  Node* findAtPath(const std::string& path) const;
  // By "name:NAME", "path:PATH", or else by the text shown.
  Node* locate(const std::string& query) const;
  // Taps the middle of what `locate(query)` finds.
  std::string tap(const std::string& query);
  std::string tapXY(float x, float y);
  // A finger's tap at the point, sent through SDL's event queue and taken from it at once, so it
  // goes the way a real finger's does (the window's bars and scale, the one-touch rule).
  std::string touchXY(float x, float y);
  std::string answer(const std::string& button);
  // Typing goes to the text field with the keyboard, or else to the game's keyboard play.
  std::string type(const std::string& text);
  // A named key (input.h lists the names), heard as a pressed key is.
  std::string key(const std::string& name);
  std::string shot(const std::filesystem::path& png);
  std::string dump(const std::filesystem::path& json);
  // Every visible object, stage then overlay, each in drawing order: type, path, name, text,
  // image, bounds [x, y, width, height], fill, opacity. Bounds are rounded to 0.1 px, colours
  // to 0.001 and opacity to 0.01, so the dump holds no float noise; whole numbers are integers.
  nlohmann::ordered_json dumpJson() const;
  // The dump as text: one object a line, keys in order, so that two dumps compare line by line.
  std::string dumpText() const;

  // Runs script lines (`wait MS`, `tap TEXT|name:NAME|path:PATH`, `tapxy X Y`, `touch X Y`,
  // `answer BUTTON`, `type TEXT`, `key NAME`, `shot FILE`, `dump FILE`, `quit`; "#" starts a
  // comment). Stops at the first line that cannot be carried out: "line N: reason".
  std::string runScript(std::istream& script);

 private:
  Runtime& rt_;
};

}  // namespace rt
