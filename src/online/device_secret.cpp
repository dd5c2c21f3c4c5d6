#include "online/device_secret.h"

#include <algorithm>
#include <filesystem>

#include "base/diagnostics.h"
#include "runtime/core/files.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

constexpr const char* kSecretFile = "device-secret";

// The secret of this run when the file could not be written; keyed by the folder, so a new
// runtime with another folder does not see it.
struct RunSecret {
  std::filesystem::path folder;
  std::string secret;
};
RunSecret& runSecret() {
  static RunSecret held;
  return held;
}

std::filesystem::path configFolder() { return rt::app().options().config; }

}  // namespace

bool isDeviceSecret(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> heldDeviceSecret() {
  const auto folder = configFolder();
  if (!folder.empty()) {
    if (auto text = rt::readWholeFile(folder / kSecretFile)) {
      while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
      if (isDeviceSecret(*text)) return *text;
    }
  }
  const auto& held = runSecret();
  if (!held.secret.empty() && held.folder == folder) return held.secret;
  return std::nullopt;
}

bool keepDeviceSecret(const std::string& secret) {
  const auto folder = configFolder();
  runSecret() = {folder, secret};
  if (folder.empty()) {
    zprint('D', "no config folder: the device secret is held for this run only");
    return false;
  }
  if (const std::string problem = rt::writePrivateFileAtomic(folder / kSecretFile, secret + "\n"); !problem.empty()) {
    zprint('D', "the device secret is held for this run only: ", problem);
    return false;
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> databaseRequestHeaders() {
  std::vector<std::pair<std::string, std::string>> headers{
      {std::string(kProtocolHeader), std::string(kProtocolVersion)}};
  if (auto secret = heldDeviceSecret()) headers.emplace_back(std::string(kSecretHeader), std::move(*secret));
  return headers;
}

}  // namespace tessaly
