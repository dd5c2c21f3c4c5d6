/*
 * Keeps the settings as one JSON object, shared through a single instance built on first use.
 * Loading empties that object and merges each source over the earlier ones, collecting problems
 * instead of stopping. The getters then look keys up and give the caller's fallback for absent
 * ones.
 */
#include "base/settings.h"

#include "base/bounded_json.h"
#include "runtime/core/files.h"

namespace tessaly {

Settings& settings() {
  static Settings s;
  return s;
}

namespace {

// A command-line value keeps its JSON meaning when it has one (numbers, true), else is text.
nlohmann::json parseValue(const std::string& raw) {
  auto parsed = parseBoundedJson(raw);
  // "5" becomes a number, while "abc" and "[1]" both stay text.
  if (parsed.is_discarded() || parsed.is_object() || parsed.is_array()) return raw;
  return parsed;
}

}  // namespace

std::vector<std::string> Settings::load(const rt::Files& files, const std::vector<std::string>& overrides) {
  std::vector<std::string> problems;
  values_ = nlohmann::json::object();
  for (rt::Folder folder : {rt::Folder::Resources, rt::Folder::Documents}) {
    const auto path = files.folder(folder) / "settings.json";
    auto text = rt::readWholeFile(path);
    if (!text) {
      if (folder == rt::Folder::Resources) problems.push_back("missing " + path.string());
      continue;
    }
    auto parsed = parseBoundedJson(*text);
    if (!parsed.is_object()) {
      problems.push_back(path.string() + " is not a JSON object; ignored");
      continue;
    }
    // The merge is by top-level key: a nested object in a later file replaces the earlier one
    // whole.
    values_.update(parsed);
  }
  for (const auto& o : overrides) {
    const auto eq = o.find('=');
    if (eq == std::string::npos || eq == 0) {
      problems.push_back("--set needs key=value, got \"" + o + "\"");
      continue;
    }
    // Splits at the first "=", so "a=b=c" sets a to "b=c".
    values_[o.substr(0, eq)] = parseValue(o.substr(eq + 1));
  }
  return problems;
}

std::string Settings::text(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Strings are returned directly because dump() would wrap them in quotes.
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

double Settings::number(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number()) return fallback;
  return it->get<double>();
}

}  // namespace tessaly
