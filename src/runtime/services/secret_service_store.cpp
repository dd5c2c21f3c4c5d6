#include <libsecret/secret.h>

#include <iterator>
#include <vector>

#include "runtime/platform/lazy_library.h"
#include "runtime/services/secret_store.h"

namespace rt {

namespace {

// libsecret (and through it GLib and GIO) is opened at the first lookup, on the thread that
// asks the store: the start has no need of it before.
struct SecretFunctions {
  decltype(&::secret_password_lookupv_sync) lookup;
  decltype(&::secret_password_storev_sync) store;
  decltype(&::secret_password_free) free;
  decltype(&::g_hash_table_new) newTable;
  decltype(&::g_hash_table_insert) insert;
  decltype(&::g_hash_table_unref) unrefTable;
  decltype(&::g_str_hash) strHash;
  decltype(&::g_str_equal) strEqual;
  decltype(&::g_error_free) freeError;
};

// Null when libsecret cannot be used: the store is then unavailable, as without a session bus.
const SecretFunctions* secretFunctions() {
  static const SecretFunctions* const functions = []() -> const SecretFunctions* {
    static LazyLibrary library("libsecret-1.so.0");
    static SecretFunctions f{};
    const bool found = library.find("secret_password_lookupv_sync", f.lookup) &&
                       library.find("secret_password_storev_sync", f.store) &&
                       library.find("secret_password_free", f.free) && library.find("g_hash_table_new", f.newTable) &&
                       library.find("g_hash_table_insert", f.insert) &&
                       library.find("g_hash_table_unref", f.unrefTable) && library.find("g_str_hash", f.strHash) &&
                       library.find("g_str_equal", f.strEqual) && library.find("g_error_free", f.freeError);
    return found ? &f : nullptr;
  }();
  return functions;
}

class SecretServiceStore final : public SecretStore {
 public:
  explicit SecretServiceStore(const std::string& schemaName) : schemaName_(schemaName) {}

  SecretLookup lookup(const SecretAttributes& attributes) override {
    const SecretFunctions* secret = secretFunctions();
    if (!secret) return {};
    const Schema schema(schemaName_, attributes);
    GHashTable* table = tableOf(*secret, attributes);
    GError* error = nullptr;
    gchar* found = secret->lookup(&schema.schema, table, nullptr, &error);
    secret->unrefTable(table);
    if (error) {
      secret->freeError(error);
      return {};
    }
    if (!found) return {SecretLookup::Outcome::NotFound, {}};
    SecretLookup answer{SecretLookup::Outcome::Found, found};
    secret->free(found);  // clears the returned copy before freeing it
    return answer;
  }

  bool store(const SecretAttributes& attributes, const std::string& label, const std::string& secretText) override {
    const SecretFunctions* secret = secretFunctions();
    if (!secret) return false;
    const Schema schema(schemaName_, attributes);
    GHashTable* table = tableOf(*secret, attributes);
    GError* error = nullptr;
    const gboolean stored = secret->store(&schema.schema, table, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                          secretText.c_str(), nullptr, &error);
    secret->unrefTable(table);
    if (error) secret->freeError(error);
    return stored && !error;
  }

  bool mayTakeLong() const override { return true; }

 private:
  // The schema names every attribute as text; a service keeps items of other schemas apart.
  // Its list of attributes ends with an empty entry.
  static constexpr std::size_t kMostAttributes = std::size(SecretSchema{}.attributes) - 1;
  // The libsecret struct holds bare pointers into `names` and the schema name, so copying is
  // disabled: a copy would still point into the original's strings.
  struct Schema {
    SecretSchema schema{};
    std::vector<std::string> names;
    Schema(const Schema&) = delete;
    Schema(const std::string& name, const SecretAttributes& attributes) {
      schema.name = name.c_str();
      schema.flags = SECRET_SCHEMA_NONE;
      // All names are collected before any pointer is taken, because a growing vector moves its
      // strings and would leave earlier pointers dangling.
      for (const auto& entry : attributes) names.push_back(entry.first);
      for (std::size_t i = 0; i < names.size() && i < kMostAttributes; ++i) {
        schema.attributes[i] = {names[i].c_str(), SECRET_SCHEMA_ATTRIBUTE_STRING};
      }
    }
  };

  // Points into `attributes`, which outlives the call.
  static GHashTable* tableOf(const SecretFunctions& secret, const SecretAttributes& attributes) {
    GHashTable* table = secret.newTable(secret.strHash, secret.strEqual);
    for (const auto& [name, value] : attributes) {
      secret.insert(table, const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()));
    }
    return table;
  }

  std::string schemaName_;
};

}  // namespace

std::unique_ptr<SecretStore> makeSecretServiceStore(const std::string& schemaName) {
  return std::make_unique<SecretServiceStore>(schemaName);
}

}  // namespace rt
