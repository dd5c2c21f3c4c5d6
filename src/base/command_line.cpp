#include "base/command_line.h"

#include <SDL.h>

#include <charconv>

namespace tessaly {

namespace {

bool parseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  const char* b = s.data();
  auto r1 = std::from_chars(b, b + x, w);
  auto r2 = std::from_chars(b + x + 1, b + s.size(), h);
  return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == b + s.size() && w >= 64 &&
         h >= 64 && w <= 8192 && h <= 8192;
}

}  // namespace

std::string defaultDocumentsFolder() {
  char* path = SDL_GetPrefPath("Tessaly", "Tessaly");
  std::string result = path ? path : "./documents";
  SDL_free(path);
  return result;
}

std::string defaultResourcesFolder() {
  char* base = SDL_GetBasePath();
  std::string result = std::string(base ? base : "./") + "resources";
  SDL_free(base);
  return result;
}

std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions o;
  auto value = [&](std::size_t& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.runtime.headless = true;
    } else if (a == "--simulator") {
      o.runtime.simulator = true;
    } else if (a == "--automation") {
      o.automation = true;
    } else if (a == "--test-all-verses") {
      o.testAllVerses = true;
    } else if (a == "--size" || a == "--documents" || a == "--resources" || a == "--script" || a == "--set" ||
               a == "--top-inset" || a == "--seed" || a == "--open" || a == "--device-id") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (a == "--size") {
        if (!parseSize(*v, o.runtime.width, o.runtime.height)) {
          error = "--size wants WIDTHxHEIGHT (64..8192), got \"" + *v + "\"";
          return std::nullopt;
        }
      } else if (a == "--documents") {
        o.runtime.documents = *v;
      } else if (a == "--resources") {
        o.runtime.resources = *v;
      } else if (a == "--script") {
        o.script = *v;
      } else if (a == "--set") {
        o.settingOverrides.push_back(*v);
      } else if (a == "--open") {
        o.open = *v;
      } else if (a == "--device-id") {
        o.runtime.deviceID = *v;
      } else if (a == "--top-inset") {
        float inset = 0;
        auto r = std::from_chars(v->data(), v->data() + v->size(), inset);
        if (r.ec != std::errc() || inset < 0) {
          error = "--top-inset wants a number of units, got \"" + *v + "\"";
          return std::nullopt;
        }
        o.runtime.topInset = inset;
      } else {
        auto r = std::from_chars(v->data(), v->data() + v->size(), o.runtime.seed);
        if (r.ec != std::errc() || r.ptr != v->data() + v->size()) {
          error = "--seed wants a whole number, got \"" + *v + "\"";
          return std::nullopt;
        }
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (o.script.empty() != !o.runtime.headless) {
    error = o.runtime.headless ? "--headless needs --script FILE" : "--script runs only with --headless";
    return std::nullopt;
  }
  if (o.runtime.documents.empty()) o.runtime.documents = defaultDocumentsFolder();
  if (o.runtime.resources.empty()) o.runtime.resources = defaultResourcesFolder();
  return o;
}

}  // namespace tessaly
