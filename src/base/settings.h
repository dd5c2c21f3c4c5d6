#pragma once
// Deployment settings: the values that belong to where the game is deployed rather than
// to the game (server host, checksum multiplier, web addresses, store identifiers, …).
// Read from settings.json in the resources, then the player's own settings file (by default
// tessaly/settings.json under the XDG config home), then `--set key=value` on the command
// line; later sources win. Nothing secret is compiled in.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class Files;
}

namespace tessaly {

class Settings {
 public:
  // Returns the problems found (unreadable files, bad overrides); the rest still loads.
  // A missing player's file (or none given) is no problem.
  std::vector<std::string> load(const rt::Files& files, const std::filesystem::path& userSettings,
                                const std::vector<std::string>& overrides);
  std::string text(const std::string& key, const std::string& fallback = {}) const;
  double number(const std::string& key, double fallback = 0) const;
  const nlohmann::json& values() const { return values_; }
  void set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

Settings& settings();

}  // namespace tessaly
