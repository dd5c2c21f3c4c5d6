/*
 * Runs script commands against a live runtime: it finds objects in the scene graph, feeds input,
 * answers alerts, moves the loop's clock and writes out what is shown. runScript maps each line to
 * one of the command methods, which can also be called directly. A command returns an empty string
 * on success and the error text otherwise; the script stops at the first error. Objects to tap are
 * looked up by text, name or path, and the paths are the ones the dump prints, so pathStep and
 * findAtPath must keep to the same format.
 */
#include "runtime/driver/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/core/files.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

bool shown(const Node& n) { return n.effectivelyVisible() && n.effectiveAlpha() > 0; }

// Depth first, topmost first.
Text* findIn(const Group& g, const std::string& text) {
  const auto& kids = g.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Node& n = **it;
    // Skipping a hidden or fully transparent node skips its subtree too, so a match has no hidden
    // group between it and the starting one.
    if (!n.visible || n.alpha <= 0) continue;
    if (n.kind() == NodeKind::Group) {
      if (Text* t = findIn(static_cast<Group&>(n), text)) return t;
    } else if (n.kind() == NodeKind::Text) {
      auto& t = static_cast<Text&>(n);
      if (t.text() == text) return &t;
    }
  }
  return nullptr;
}

// Rounded to `step` (a power of ten) with no float noise; whole values become integers.
nlohmann::ordered_json roundedJson(double v, double step) {
  // 0.126 by 0.01 gives 13 steps, which may come out as 0.13 plus float noise; printing it with
  // two decimals and parsing that back leaves plain 0.13.
  const double r = std::round(v / step) * step;
  // With a step of 0.1, 12.04 becomes the integer 12, and -0.04 becomes 0 rather than -0.
  if (std::fabs(r - std::round(r)) < step / 2) return static_cast<long long>(std::round(r));
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", step < 0.01 ? 3 : step < 0.1 ? 2 : 1, r);
  return std::strtod(text, nullptr);
}

nlohmann::ordered_json colorJson(const Color& c) {
  return {roundedJson(c.r, 0.001), roundedJson(c.g, 0.001), roundedJson(c.b, 0.001), roundedJson(c.a, 0.001)};
}

// No paint becomes null, a solid one an array of four numbers, and a gradient an object with two
// such arrays.
nlohmann::ordered_json paintJson(const Paint& p) {
  switch (p.kind) {
    case Paint::Kind::None: return nullptr;
    case Paint::Kind::Solid: return colorJson(p.color);
    case Paint::Kind::Linear: return {{"from", colorJson(p.color)}, {"to", colorJson(p.to)}};
  }
  return nullptr;
}

// A child's step in a path: its name when no sibling shares it, else "#" and its index.
std::string pathStep(const Group& parent, std::size_t index) {
  const auto& kids = parent.children();
  const std::string& name = kids[index]->name;
  // An empty name, one starting with '#' or one holding '/' would be misread by findAtPath, so the
  // index stands in for it.
  if (name.empty() || name.front() == '#' || name.find('/') != std::string::npos) return "#" + std::to_string(index);
  const auto same = std::count_if(kids.begin(), kids.end(), [&](const auto& k) { return k->name == name; });
  // Children named a, b, a get the steps #0, b and #2. The index counts hidden siblings as well,
  // because findAtPath uses it directly on the full child list.
  return same == 1 ? name : "#" + std::to_string(index);
}

void dumpIn(const Group& g, const std::string& path, nlohmann::ordered_json& out) {
  const auto& kids = g.children();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const Node& n = *kids[i];
    if (!shown(n)) continue;
    if (n.kind() == NodeKind::Group && static_cast<const Group&>(n).numChildren() == 0) continue;
    const std::string here = path + "/" + pathStep(g, i);
    const Bounds b = n.contentBounds();
    nlohmann::ordered_json item = {{"type", n.kindName()}, {"path", here}};
    if (!n.name.empty()) item["name"] = n.name;
    if (n.kind() == NodeKind::Text) item["text"] = static_cast<const Text&>(n).text();
    if (n.kind() == NodeKind::Image) item["image"] = static_cast<const Image&>(n).path;
    // An object with empty bounds is still listed, just without this entry; otherwise it holds
    // left, top, width and height.
    if (!b.empty()) {
      item["bounds"] = {roundedJson(b.xMin, 0.1), roundedJson(b.yMin, 0.1), roundedJson(b.width(), 0.1),
                        roundedJson(b.height(), 0.1)};
    }
    if (n.kind() != NodeKind::Group) item["fill"] = paintJson(n.fill);
    item["opacity"] = roundedJson(n.effectiveAlpha(), 0.01);
    // The list is flat: a group goes in before its descendants, and only the path tells the
    // nesting.
    out.push_back(std::move(item));
    if (n.kind() == NodeKind::Group) dumpIn(static_cast<const Group&>(n), here, out);
  }
}

// Depth first, topmost first.
Node* namedIn(const Group& g, const std::string& name) {
  const auto& kids = g.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Node& n = **it;
    if (!n.visible || n.alpha <= 0) continue;
    if (n.kind() == NodeKind::Group) {
      // The group's content is searched before its own name is compared, so a child wins over an
      // enclosing group of the same name.
      if (Node* found = namedIn(static_cast<Group&>(n), name)) return found;
    }
    if (n.name == name) return &n;
  }
  return nullptr;
}

// Takes what is left of the line as one argument, inner spaces included; the trailing trim also
// removes the carriage return of a CRLF script. Empty when nothing is left.
std::string rest(std::istringstream& in) {
  std::string s;
  std::getline(in >> std::ws, s);
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

void Driver::advance(Millis ms) { rt_.loop().advance(ms); }

Text* Driver::find(const std::string& text) const {
  // The overlay goes first: a text present in both trees resolves to the one there.
  if (Text* t = findIn(rt_.display().overlay(), text)) return t;
  return findIn(rt_.display().stage(), text);
}

Node* Driver::findNamed(const std::string& name) const {
  if (Node* n = namedIn(rt_.display().overlay(), name)) return n;
  return namedIn(rt_.display().stage(), name);
}

Node* Driver::findAtPath(const std::string& path) const {
  std::istringstream steps(path);
  std::string step;
  std::getline(steps, step, '/');
  Node* node = step == "stage" ? &rt_.display().stage() : step == "overlay" ? &rt_.display().overlay() : nullptr;
  while (node && std::getline(steps, step, '/')) {
    // Only a group has children to step into; the check must come before the cast below.
    if (node->kind() != NodeKind::Group) return nullptr;
    const auto& kids = static_cast<Group*>(node)->children();
    // Cleared so that a step without a match ends the loop and yields null.
    node = nullptr;
    if (step.size() > 1 && step.front() == '#') {
      const std::size_t index = std::strtoul(step.c_str() + 1, nullptr, 10);
      if (index < kids.size()) node = kids[index].get();
    } else {
      for (const auto& k : kids) {
        // There is no break, so among siblings sharing a name the last one is taken.
        if (k->name == step) node = k.get();
      }
    }
  }
  // Visibility is checked on the final node alone, not at each step.
  return node && shown(*node) ? node : nullptr;
}

Node* Driver::locate(const std::string& query) const {
  // Both prefixes are five characters long. A text that itself starts with one of them cannot be
  // looked up by its text.
  if (query.starts_with("name:")) return findNamed(query.substr(5));
  if (query.starts_with("path:")) return findAtPath(query.substr(5));
  return find(query);
}

std::string Driver::tap(const std::string& query) {
  const Node* n = locate(query);
  if (!n) {
    if (query.starts_with("name:")) return "no visible object is called \"" + query.substr(5) + "\"";
    if (query.starts_with("path:")) return "no visible object at " + query.substr(5);
    return "no visible object shows \"" + query + "\"";
  }
  const Bounds b = n->contentBounds();
  // The input receives a point, not the object found: bounds from 10 to 30 across and 40 to 60
  // down are tapped at 20,50.
  return tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

// Hands the tap straight to the input layer, while touchXY queues a finger event and pumps it.
// Points exactly on the edge are accepted here.
std::string Driver::tapXY(float x, float y) {
  if (x < 0 || y < 0 || x > rt_.display().width() || y > rt_.display().height()) {
    return "point " + std::to_string(x) + "," + std::to_string(y) + " is off the screen";
  }
  rt_.input().tap(x, y);
  return {};
}

std::string Driver::touchXY(float x, float y) {
  // The edge itself counts as off the content: SDL puts a finger beyond it there.
  if (x <= 0 || y <= 0 || x >= rt_.display().width() || y >= rt_.display().height()) {
    return "point " + std::to_string(x) + "," + std::to_string(y) + " is not inside the screen";
  }
  const bool queued = rt_.queueFingerTap({x, y});
  rt_.pumpEvents();
  return queued ? std::string() : "SDL's event queue did not take the touch";
}

std::string Driver::answer(const std::string& button) {
  Native& native = rt_.native();
  if (!native.alertShowing()) return "no alert is showing (wanted \"" + button + "\")";
  if (!native.answerTopAlert(button)) {
    std::string labels;
    // Builds a quoted list such as "OK", "Cancel"; only labels after the first bring a comma.
    for (const auto& b : native.topAlertButtons()) labels += (labels.empty() ? "\"" : ", \"") + b + "\"";
    return "the alert \"" + native.topAlertTitle() + "\" has no button \"" + button + "\" (it has " + labels + ")";
  }
  return {};
}

std::string Driver::type(const std::string& text) {
  if (text.empty()) return "type needs a text";
  rt_.input().text(text);
  return {};
}

std::string Driver::key(const std::string& name) {
  // Checked first, so an unknown name never reaches the input.
  if (!Input::isKeyName(name)) return "unknown key \"" + name + "\"";
  rt_.input().key(name);
  return {};
}

std::string Driver::shot(const std::filesystem::path& png) {
  return rt_.screenshot(png) ? std::string() : "cannot write " + png.string();
}

nlohmann::ordered_json Driver::dumpJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  dumpIn(rt_.display().stage(), "stage", out);
  dumpIn(rt_.display().overlay(), "overlay", out);
  return out;
}

std::string Driver::dumpText() const {
  std::string text = "[\n";
  const nlohmann::ordered_json items = dumpJson();
  // One object per line, with a comma after each but the last to keep the array valid; an empty
  // scene gives just the two brackets.
  for (std::size_t i = 0; i < items.size(); ++i) text += items[i].dump() + (i + 1 < items.size() ? ",\n" : "\n");
  return text + "]\n";
}

std::string Driver::dump(const std::filesystem::path& json) { return writeWholeFileAtomic(json, dumpText()); }

std::string Driver::runScript(std::istream& script) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Blank and comment lines count too, so the number in an error matches the line in the script
    // file.
    ++number;
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb.empty() || verb[0] == '#') continue;
    std::string error;
    if (verb == "wait") {
      double ms = -1;
      // The extraction test rejects a missing or non-numeric argument, the comparison a negative
      // one; zero is allowed.
      if (!(in >> ms) || ms < 0)
        error = "wait needs a number of milliseconds";
      else
        advance(ms);
    } else if (verb == "tap") {
      const std::string query = rest(in);
      error = query.empty() ? "tap needs a text, name:NAME or path:PATH" : tap(query);
    } else if (verb == "tapxy") {
      float x = 0, y = 0;
      error = (in >> x >> y) ? tapXY(x, y) : "tapxy needs two numbers";
    } else if (verb == "touch") {
      float x = 0, y = 0;
      error = (in >> x >> y) ? touchXY(x, y) : "touch needs two numbers";
    } else if (verb == "answer") {
      error = answer(rest(in));
    } else if (verb == "type") {
      error = type(rest(in));
    } else if (verb == "key") {
      error = key(rest(in));
    } else if (verb == "shot") {
      const std::string file = rest(in);
      error = file.empty() ? "shot needs a file name" : shot(file);
    } else if (verb == "dump") {
      const std::string file = rest(in);
      error = file.empty() ? "dump needs a file name" : dump(file);
    } else if (verb == "quit") {
      // Ends the script early as a success; the lines after it are not read.
      return {};
    } else {
      error = "unknown command \"" + verb + "\"";
    }
    // What earlier lines did stays in effect; nothing is rolled back.
    if (!error.empty()) return "line " + std::to_string(number) + ": " + error;
  }
  return {};
}

}  // namespace rt
