#pragma once
// The desktop's store of secrets: the session's Secret Service (GNOME Keyring, KWallet, …)
// through libsecret. A secret is kept under attributes of the game's own schema and found again
// by them. A store that does not answer (no D-Bus session, no service, a locked keyring whose
// prompt was dismissed) says so, and the caller keeps the secret its own way; headless runs
// never reach the session's store unless asked. The fake keeps secrets in memory and can be
// told to stop answering.
#include <map>
#include <memory>
#include <string>

namespace rt {

using SecretAttributes = std::map<std::string, std::string>;

struct SecretLookup {
  enum class Outcome { Found, NotFound, Unavailable };
  Outcome outcome = Outcome::Unavailable;
  std::string secret;  // when found
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The secret kept under exactly these attributes.
  virtual SecretLookup lookup(const SecretAttributes& attributes) = 0;
  // Keeps `secret` under the attributes, replacing what was kept there; true only once the
  // store has confirmed it. `label` is what the user's keyring manager shows.
  virtual bool store(const SecretAttributes& attributes, const std::string& label, const std::string& secret) = 0;
  // True where a call may take long (a round trip to another process, a keyring waiting to be
  // unlocked): callers ask it off the loop's thread. Calls may then come from any one thread.
  virtual bool mayTakeLong() const { return false; }
};

// A store that never answers: headless runs, and builds for machines without the service.
class NoSecretStore final : public SecretStore {
 public:
  SecretLookup lookup(const SecretAttributes&) override { return {}; }
  bool store(const SecretAttributes&, const std::string&, const std::string&) override { return false; }
};

// The session's Secret Service, schema `schemaName`; every call asks the service again, so one
// that starts later is found.
std::unique_ptr<SecretStore> makeSecretServiceStore(const std::string& schemaName);

class FakeSecretStore final : public SecretStore {
 public:
  SecretLookup lookup(const SecretAttributes& attributes) override {
    ++lookups;
    if (!answering) return {};
    const auto found = kept.find(attributes);
    if (found == kept.end()) return {SecretLookup::Outcome::NotFound, {}};
    return {SecretLookup::Outcome::Found, found->second};
  }
  bool store(const SecretAttributes& attributes, const std::string& label, const std::string& secret) override {
    ++stores;
    if (!answering) return false;
    kept[attributes] = secret;
    labels[attributes] = label;
    return true;
  }

  bool mayTakeLong() const override { return slow; }

  bool answering = true;
  bool slow = false;  // asked off the loop's thread, as the Secret Service is
  std::map<SecretAttributes, std::string> kept;
  std::map<SecretAttributes, std::string> labels;
  int lookups = 0, stores = 0;
};

}  // namespace rt
