/*
 * Keeps one value slot per row of the setting table and fills the slots in layers: table defaults,
 * then the two JSON files, then the command-line overrides. Load starts from a fresh object and
 * passes each file entry to takeJson and each override to takeOverride. Both find the row by name
 * and check its kind, answering with an empty string once the value is stored. Problems are
 * gathered as text instead of stopping the load.
 */
#include "base/settings.h"

#include <charconv>

#include "base/bounded_json.h"
#include "runtime/core/files.h"

namespace tessaly {

// Built at its defaults on the first call. Load assigns over this same object, so a reference kept
// from an earlier call sees the new values.
Settings& settings() {
  static Settings s;
  return s;
}

namespace {

// Run-time counterpart of SettingKey, for names that come from files or the command line. The
// match is exact, capitals included, and null means no such row.
const SettingDefinition* findSetting(std::string_view name) {
  const std::size_t i = settingIndex(name);
  return i < kSettingTable.size() ? &kSettingTable[i] : nullptr;
}

std::string unknown(std::string_view name) {
  return "unknown setting \"" + std::string(name) + "\" (tessaly --list-settings lists them)";
}

const char* kindName(SettingKind kind) { return kind == SettingKind::Text ? "a text" : "a whole number"; }

std::string wrongKind(const SettingDefinition& definition, const std::string& given) {
  return "the setting " + std::string(definition.name) + " wants " + kindName(definition.kind) + ", got " + given;
}

// Digits only: no sign, no point, no spaces, nothing after.
bool readWholeNumber(std::string_view text, std::uint64_t& out) {
  const char* end = text.data() + text.size();
  const auto read = std::from_chars(text.data(), end, out);
  // "12x" stops before the end, and 18446744073709551616 is one past the 64-bit range, so both are
  // refused.
  return !text.empty() && read.ec == std::errc() && read.ptr == end;
}

// Lines of at most 80 characters, each starting with `indent`.
std::string wrapped(std::string_view text, const std::string& indent) {
  constexpr std::size_t kWidth = 80;
  std::string out, line = indent;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // The first word of a line is taken whatever its length, so words are never split. With 74
    // characters on the line, a five-letter word makes 80 and fits; a six-letter one starts a new
    // line.
    if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
    start = end + 1;
  }
  return out + line + "\n";
}

}  // namespace

// Both arrays share the table's index, so each row fills a slot in both; the one for the other
// kind just holds an empty text or 0.
Settings::Settings() {
  for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
    texts_[i] = kSettingTable[i].defaultText;
    numbers_[i] = kSettingTable[i].defaultNumber;
  }
}

std::string Settings::takeJson(std::string_view name, const nlohmann::json& value) {
  const SettingDefinition* definition = findSetting(name);
  if (!definition) return unknown(name);
  const std::size_t i = definition - kSettingTable.data();
  if (definition->kind == SettingKind::Text && value.is_string()) {
    texts_[i] = value.get<std::string>();
  } else if (definition->kind == SettingKind::WholeNumber && value.is_number_unsigned()) {
    numbers_[i] = value.get<std::uint64_t>();
  } else {
    return wrongKind(*definition, value.dump());
  }
  return {};
}

// "--set appStoreID=123" is the text "123": a value is read by the setting's kind, not guessed.
std::string Settings::takeOverride(std::string_view keyEqualsValue) {
  // Splitting at the first '=' lets a value contain more of them: "gameStoreLink=a?id=1" gives the
  // value "a?id=1".
  const auto eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0)
    return "--set needs KEY=VALUE, got \"" + std::string(keyEqualsValue) + "\"";
  const std::string_view name = keyEqualsValue.substr(0, eq), value = keyEqualsValue.substr(eq + 1);
  const SettingDefinition* definition = findSetting(name);
  if (!definition) return unknown(name);
  const std::size_t i = definition - kSettingTable.data();
  if (definition->kind == SettingKind::Text) {
    texts_[i] = value;
  } else if (!readWholeNumber(value, numbers_[i])) {
    return wrongKind(*definition, "\"" + std::string(value) + "\"");
  }
  return {};
}

std::vector<std::string> Settings::load(const std::filesystem::path& resources,
                                        const std::filesystem::path& userSettings,
                                        const std::vector<std::string>& overrides) {
  *this = Settings{};
  std::vector<std::string> problems;
  const std::filesystem::path shipped = resources / "settings.json";
  // The order decides which file wins, as the second overwrites what the first set.
  for (const auto& path : {shipped, userSettings}) {
    if (path.empty()) continue;
    auto text = rt::readWholeFile(path);
    if (!text) {
      if (path == shipped) problems.push_back("missing " + path.string());
      continue;
    }
    const auto parsed = parseBoundedJson(*text);
    if (!parsed.is_object()) {
      problems.push_back(path.string() + " is not a JSON object");
      continue;
    }
    for (const auto& [name, value] : parsed.items()) {
      if (auto problem = takeJson(name, value); !problem.empty()) problems.push_back(path.string() + ": " + problem);
    }
  }
  for (const auto& o : overrides) {
    if (auto problem = takeOverride(o); !problem.empty()) problems.push_back("--set " + o + ": " + problem);
  }
  return problems;
}

std::string settingsList() {
  std::string list =
      "The settings. The shipped settings.json gives a deployment's values; the\n"
      "player's settings file and --set KEY=VALUE go over them. A setting that none\n"
      "of them sets keeps the default shown.\n";
  for (const SettingDefinition& definition : kSettingTable) {
    list += "  " + std::string(definition.name) + " (";
    if (definition.kind == SettingKind::Text)
      list += "text, default \"" + std::string(definition.defaultText) + "\"";
    else
      list += "whole number, default " + std::to_string(definition.defaultNumber);
    list += ")\n" + wrapped(definition.meaning, "      ");
  }
  return list;
}

}  // namespace tessaly
