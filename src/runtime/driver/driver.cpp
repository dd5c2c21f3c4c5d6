#include "runtime/driver/driver.h"

#include <cmath>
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

nlohmann::json colorJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }

nlohmann::json paintJson(const Paint& p) {
  switch (p.kind) {
    case Paint::Kind::None: return nullptr;
    case Paint::Kind::Solid: return colorJson(p.color);
    case Paint::Kind::Linear: return {{"from", colorJson(p.color)}, {"to", colorJson(p.to)}};
  }
  return nullptr;
}

float rounded(float v) { return std::round(v * 100.0f) / 100.0f; }

void dumpIn(const Group& g, int depth, nlohmann::json& out) {
  for (const auto& child : g.children()) {
    const Node& n = *child;
    if (!shown(n)) continue;
    if (n.kind() == NodeKind::Group && static_cast<const Group&>(n).numChildren() == 0) continue;
    const Bounds b = n.contentBounds();
    nlohmann::json item = {{"type", n.kindName()}, {"depth", depth}};
    if (!n.name.empty()) item["name"] = n.name;
    if (n.kind() == NodeKind::Text) item["text"] = static_cast<const Text&>(n).text();
    if (n.kind() == NodeKind::Image) item["image"] = static_cast<const Image&>(n).path;
    if (!b.empty()) item["bounds"] = {rounded(b.xMin), rounded(b.yMin), rounded(b.width()), rounded(b.height())};
    if (n.kind() != NodeKind::Group) item["fill"] = paintJson(n.fill);
    item["opacity"] = rounded(n.effectiveAlpha());
    out.push_back(std::move(item));
    if (n.kind() == NodeKind::Group) dumpIn(static_cast<const Group&>(n), depth + 1, out);
  }
}

std::string rest(std::istringstream& in) {
  std::string s;
  std::getline(in >> std::ws, s);
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

void Driver::advance(Millis ms) { rt_.loop().advance(ms); }

Text* Driver::find(const std::string& text) const {
  if (Text* t = findIn(rt_.display().overlay(), text)) return t;
  return findIn(rt_.display().stage(), text);
}

std::string Driver::tap(const std::string& text) {
  Text* t = find(text);
  if (!t) return "no visible object shows \"" + text + "\"";
  const Bounds b = t->contentBounds();
  return tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

std::string Driver::tapXY(float x, float y) {
  if (x < 0 || y < 0 || x > rt_.display().width() || y > rt_.display().height()) {
    return "point " + std::to_string(x) + "," + std::to_string(y) + " is off the screen";
  }
  rt_.input().tap(x, y);
  return {};
}

std::string Driver::answer(const std::string& button) {
  Native& native = rt_.native();
  if (!native.alertShowing()) return "no alert is showing (wanted \"" + button + "\")";
  if (!native.answerTopAlert(button)) {
    std::string labels;
    for (const auto& b : native.topAlertButtons()) labels += (labels.empty() ? "\"" : ", \"") + b + "\"";
    return "the alert \"" + native.topAlertTitle() + "\" has no button \"" + button + "\" (it has " + labels + ")";
  }
  return {};
}

std::string Driver::type(const std::string& text) {
  if (!rt_.native().keyboardFocus()) return "no text field has the keyboard";
  rt_.input().text(text);
  return {};
}

std::string Driver::key(const std::string& name) {
  if (name != "Enter" && name != "Backspace" && name != "Escape") return "unknown key \"" + name + "\"";
  rt_.input().key(name);
  return {};
}

std::string Driver::shot(const std::filesystem::path& png) {
  return rt_.screenshot(png) ? std::string() : "cannot write " + png.string();
}

nlohmann::json Driver::dumpJson() const {
  nlohmann::json out = nlohmann::json::array();
  dumpIn(rt_.display().stage(), 0, out);
  dumpIn(rt_.display().overlay(), 0, out);
  return out;
}

std::string Driver::dump(const std::filesystem::path& json) {
  const std::string error = writeWholeFileAtomic(json, dumpJson().dump(1) + "\n");
  return error.empty() ? std::string() : error;
}

std::string Driver::runScript(std::istream& script) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb.empty() || verb[0] == '#') continue;
    std::string error;
    if (verb == "wait") {
      double ms = -1;
      if (!(in >> ms) || ms < 0) error = "wait needs a number of milliseconds";
      else advance(ms);
    } else if (verb == "tap") {
      const std::string text = rest(in);
      error = text.empty() ? "tap needs a text" : tap(text);
    } else if (verb == "tapxy") {
      float x = 0, y = 0;
      error = (in >> x >> y) ? tapXY(x, y) : "tapxy needs two numbers";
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
      return {};
    } else {
      error = "unknown command \"" + verb + "\"";
    }
    if (!error.empty()) return "line " + std::to_string(number) + ": " + error;
  }
  return {};
}

}  // namespace rt
