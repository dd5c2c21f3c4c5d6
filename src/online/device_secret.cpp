#include "online/device_secret.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/diagnostics.h"
#include "online/db_request.h"
#include "online/server_origin.h"
#include "program_info.h"
#include "runtime/core/files.h"
#include "runtime/core/loop.h"
#include "runtime/core/off_loop.h"
#include "runtime/runtime.h"
#include "runtime/services/secret_store.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

// The one file of the versions that kept a single secret whatever the server.
constexpr const char* kSingleSecretFile = "device-secret";

// Whose secret it is: the device and the server it answers for, and where this run keeps it.
struct SecretOwner {
  std::filesystem::path folder;
  std::optional<ServerOrigin> server;  // none for an address that names no server: nothing is kept
  rt::SecretAttributes attributes;     // empty while the device has no id: the store is not used
  const rt::SecretStore* store = nullptr;
  bool operator==(const SecretOwner&) const = default;

  // The file of this server's secret; empty where no file is kept.
  std::filesystem::path file() const {
    if (folder.empty() || !server) return {};
    return folder / server->secretFileName();
  }
};

// The secret as found for its owner, so that the store is asked once and not for every
// request; an owner of none means the next request asks again.
struct FoundSecret {
  std::optional<SecretOwner> owner;
  std::optional<std::string> secret;
  std::optional<rt::Millis> askAgainAt;  // set when the store did not answer
};
// A store that did not answer is asked again after this long, not for every request (each
// asking of a session without a bus starts a process to look for one).
constexpr rt::Millis kAskSilentStoreAgainAfter = 60000;

bool stillCurrent(const FoundSecret& found, const SecretOwner& owner) {
  return found.owner == owner && (!found.askAgainAt || rt::app().loop().now() < *found.askAgainAt);
}
FoundSecret& found() {
  static FoundSecret secret;
  return secret;
}

// A secret that could be kept nowhere lasts the run; keyed by the folder and the server, so a
// new runtime with another folder, or another server, does not see it.
struct RunSecret {
  std::filesystem::path folder;
  std::optional<ServerOrigin> server;
  std::string secret;
};
RunSecret& runSecret() {
  static RunSecret held;
  return held;
}

SecretOwner ownerFor(const std::string& address) {
  SecretOwner owner{rt::app().options().config, serverOriginOf(address), {}, &rt::app().secretStore()};
  const std::string device = G.deviceID.text();
  if (!device.empty() && owner.server) owner.attributes = {{"device", device}, {"server", owner.server->key()}};
  return owner;
}

std::string labelOf(const SecretOwner& owner) {
  return std::string(program::kDisplayName) + " device secret for " + owner.attributes.at("server");
}

std::optional<std::string> readSecretFile(const std::filesystem::path& file) {
  if (file.empty()) return std::nullopt;
  auto text = rt::readWholeFile(file);
  if (!text) return std::nullopt;
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  if (!isDeviceSecret(*text)) return std::nullopt;
  return text;
}

bool removeSecretFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return !ec;
}

// The single file of an older version holds the secret of the server it last talked to, which
// the file does not name. It is taken as the secret of the server the game is set for at the
// first start that finds it, as that version sent it there too, and from then on is that
// server's file alone. A server that already has a file of its own keeps it.
void adoptSingleSecretFile(const SecretOwner& owner) {
  const std::filesystem::path file = owner.file();
  if (file.empty()) return;
  const std::filesystem::path single = owner.folder / kSingleSecretFile;
  std::error_code ec;
  if (!std::filesystem::exists(single, ec) || std::filesystem::exists(file, ec)) return;
  std::filesystem::rename(single, file, ec);
  zprint('D', "the device secret of an older version is now the secret for ", owner.server->key(),
         ec ? " (the file could not be renamed)" : "");
}

// Where the owner's secret is without asking the store, or nothing when only the store can
// tell. A secret in the file was kept while no store answered, so it is the newest: it goes
// into the store, and the file goes only once the store has it.
std::optional<FoundSecret> foundWithoutLookup(const SecretOwner& owner) {
  rt::SecretStore& store = rt::app().secretStore();
  adoptSingleSecretFile(owner);
  auto fromFile = readSecretFile(owner.file());
  if (fromFile) {
    if (!owner.attributes.empty() && store.store(owner.attributes, labelOf(owner), *fromFile)) {
      const bool removed = removeSecretFile(owner.file());
      zprint('D', "the device secret moved from its file into the Secret Service",
             removed ? "" : "; the file could not be removed");
    }
    return FoundSecret{owner, fromFile};
  }
  const auto& run = runSecret();
  if (!run.secret.empty() && run.folder == owner.folder && run.server == owner.server) {
    return FoundSecret{owner, run.secret};
  }
  if (owner.attributes.empty()) return FoundSecret{};
  return std::nullopt;
}

FoundSecret answerOf(const SecretOwner& owner, const rt::SecretLookup& lookup) {
  switch (lookup.outcome) {
    case rt::SecretLookup::Outcome::Found:
      if (isDeviceSecret(lookup.secret)) return {owner, lookup.secret};
      zprint('D', "the Secret Service holds no usable device secret");
      return {owner, std::nullopt};
    case rt::SecretLookup::Outcome::NotFound: return {owner, std::nullopt};
    case rt::SecretLookup::Outcome::Unavailable: break;
  }
  // No answer is not "none": the store is asked again a while later.
  return {owner, std::nullopt, rt::app().loop().now() + kAskSilentStoreAgainAfter};
}

FoundSecret findSecret(const SecretOwner& owner) {
  if (auto known = foundWithoutLookup(owner)) return *known;
  return answerOf(owner, rt::app().secretStore().lookup(owner.attributes));
}

DatabaseHeaders headersWith(std::optional<std::string> secret) {
  DatabaseHeaders headers{{std::string(kProtocolHeader), std::string(kProtocolVersion)}};
  if (secret) headers.emplace_back(std::string(kSecretHeader), std::move(*secret));
  return headers;
}

// Requests waiting while the store is asked off the loop. Held by the lookup's answer: if the
// runtime goes before it comes back, they go with it.
struct WaitingRequest {
  SecretOwner owner;
  std::string server;
  std::function<void(DatabaseHeaders)> send;
};
struct WaitingForTheStore {
  SecretOwner owner;
  std::vector<WaitingRequest> sends;
};
std::weak_ptr<WaitingForTheStore>& waitingForTheStore() {
  static std::weak_ptr<WaitingForTheStore> waiting;
  return waiting;
}

}  // namespace

bool isDeviceSecret(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> heldDeviceSecret() { return heldDeviceSecret(serverAddress()); }

std::optional<std::string> heldDeviceSecret(const std::string& server) {
  FoundSecret& now = found();
  const SecretOwner owner = ownerFor(server);
  if (!stillCurrent(now, owner)) now = findSecret(owner);
  return now.secret;
}

bool keepDeviceSecret(const std::string& server, const std::string& secret) {
  const SecretOwner owner = ownerFor(server);
  found() = {owner, secret};
  const std::filesystem::path file = owner.file();
  const bool inFile = !file.empty() && std::filesystem::exists(file);
  if (!owner.attributes.empty() && rt::app().secretStore().store(owner.attributes, labelOf(owner), secret)) {
    // A file left from before would otherwise win over the store at the next start.
    if (inFile && !removeSecretFile(file)) rt::writePrivateFileAtomic(file, secret + "\n");
    return true;
  }
  if (file.empty()) {
    runSecret() = {owner.folder, owner.server, secret};
    zprint('D', "no config folder or no server address: the device secret is held for this run only");
    return false;
  }
  if (const std::string problem = rt::writePrivateFileAtomic(file, secret + "\n"); !problem.empty()) {
    runSecret() = {owner.folder, owner.server, secret};
    zprint('D', "the device secret is held for this run only: ", problem);
    return false;
  }
  return true;
}

DatabaseHeaders databaseRequestHeaders(const std::string& server) { return headersWith(heldDeviceSecret(server)); }

void withDatabaseRequestHeaders(const std::string& server, std::function<void(DatabaseHeaders)> send) {
  rt::SecretStore& store = rt::app().secretStore();
  const SecretOwner owner = ownerFor(server);
  if (auto waiting = waitingForTheStore().lock()) {
    waiting->sends.push_back({owner, server, std::move(send)});  // in line behind those asked first
    return;
  }
  if (stillCurrent(found(), owner) || !store.mayTakeLong()) return send(databaseRequestHeaders(server));
  if (auto known = foundWithoutLookup(owner)) {
    found() = *known;
    return send(headersWith(known->secret));
  }
  auto waiting = std::make_shared<WaitingForTheStore>(WaitingForTheStore{owner, {}});
  waiting->sends.push_back({owner, server, std::move(send)});
  waitingForTheStore() = waiting;
  rt::app().offLoop().run<rt::SecretLookup>(
      [&store, attributes = owner.attributes] { return store.lookup(attributes); },
      [waiting](rt::SecretLookup lookup) {
        found() = answerOf(waiting->owner, lookup);
        waitingForTheStore().reset();
        const std::optional<std::string> secret = found().secret;
        for (auto& request : waiting->sends) {
          // A request for another server waits in line, then asks for that server's own secret.
          if (request.owner == waiting->owner) {
            request.send(headersWith(secret));
          } else {
            withDatabaseRequestHeaders(request.server, std::move(request.send));
          }
        }
      });
}

}  // namespace tessaly
