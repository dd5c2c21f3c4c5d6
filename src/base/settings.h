#pragma once
// Deployment settings: the values that belong to where the game is deployed rather than to the
// game (server host, checksum multiplier, web addresses, store identifiers, …), one table of
// them in setting_table.h. Read from settings.json in the resources, then the player's own
// settings file (by default tessaly/settings.json under the XDG config home), then
// `--set key=value` on the command line; later sources win. A name the table does not hold,
// or a value of the wrong kind, is refused with a message that names it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/setting_table.h"

namespace tessaly {

class Settings {
 public:
  Settings();  // every setting at its default

  // Returns the problems found (an unreadable file, a name the table does not hold, a value of
  // the wrong kind), each naming the file or the override and the setting; the rest still loads.
  // A missing player's file (or none given) is no problem.
  std::vector<std::string> load(const std::filesystem::path& resources, const std::filesystem::path& userSettings,
                                const std::vector<std::string>& overrides);

  const std::string& text(TextSetting key) const { return texts_[key.index]; }
  std::uint64_t number(NumberSetting key) const { return numbers_[key.index]; }
  void set(TextSetting key, std::string value) { texts_[key.index] = std::move(value); }
  void set(NumberSetting key, std::uint64_t value) { numbers_[key.index] = value; }
  // One `--set KEY=VALUE`: a text setting takes VALUE as it stands, a whole number wants digits.
  // Returns the problem, or an empty text once the value is taken.
  std::string takeOverride(std::string_view keyEqualsValue);

 private:
  // A value of a settings file; returns the problem, or an empty text once the value is taken.
  std::string takeJson(std::string_view name, const nlohmann::json& value);

  std::array<std::string, kSettingTable.size()> texts_;      // the Text settings' values
  std::array<std::uint64_t, kSettingTable.size()> numbers_;  // the WholeNumber settings'
};

Settings& settings();

// Every setting with its kind, its default and its meaning, as `tessaly --list-settings` prints it.
std::string settingsList();

}  // namespace tessaly
