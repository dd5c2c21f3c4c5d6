/*
 * Keeps secrets through the page's two storage functions, under one text key built from the
 * attributes. Both calls build it with keyFor(), so a lookup finds only what was stored under
 * exactly the same names and values.
 */
#include "runtime/web/web_secret_store.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "runtime/web/page.h"

namespace rt {

namespace {

std::string keyFor(const SecretAttributes& attributes) {
  nlohmann::json key = nlohmann::json::object();
  // Names are kept sorted, so equal attributes give the same key: a=1 gives
  // tessaly.secret.{"a":"1"}.
  for (const auto& [name, value] : attributes) key[name] = value;
  return "tessaly.secret." + key.dump();
}

class BrowserSecretStore final : public SecretStore {
 public:
  SecretLookup lookup(const SecretAttributes& attributes) override {
    char* found = nullptr;
    const int outcome = tessaly_secret_lookup(keyFor(attributes).c_str(), &found);
    // Negative means no answer: the default outcome is Unavailable.
    if (outcome < 0) return {};
    if (outcome == 0) return {SecretLookup::Outcome::NotFound, {}};
    SecretLookup lookup{SecretLookup::Outcome::Found, found};
    std::free(found);
    return lookup;
  }
  bool store(const SecretAttributes& attributes, const std::string&, const std::string& secret) override {
    return tessaly_secret_store(keyFor(attributes).c_str(), secret.c_str()) == 1;
  }
};

}  // namespace

std::unique_ptr<SecretStore> makeBrowserSecretStore() { return std::make_unique<BrowserSecretStore>(); }

}  // namespace rt
