/*
 * Keeps secrets in the session's Secret Service through libsecret's blocking calls. Lookup and
 * store each build a temporary schema and attribute table from the caller's attributes, make one
 * call and release the table. The schema and table only borrow their strings, so the attributes
 * and the schema name must stay alive until the call returns.
 */
#include <libsecret/secret.h>

#include <iterator>
#include <vector>

#include "runtime/services/secret_store.h"

namespace rt {

namespace {

class SecretServiceStore final : public SecretStore {
 public:
  explicit SecretServiceStore(const std::string& schemaName) : schemaName_(schemaName) {}

  SecretLookup lookup(const SecretAttributes& attributes) override {
    const Schema schema(schemaName_, attributes);
    GHashTable* table = tableOf(attributes);
    GError* error = nullptr;
    gchar* found = secret_password_lookupv_sync(&schema.schema, table, nullptr, &error);
    g_hash_table_unref(table);
    // An error leaves the outcome at its default, Unavailable, while a null result without an
    // error means the service answered and has no such secret. Callers can therefore tell a
    // missing secret from a silent service.
    if (error) {
      g_error_free(error);
      return {};
    }
    if (!found) return {SecretLookup::Outcome::NotFound, {}};
    SecretLookup answer{SecretLookup::Outcome::Found, found};
    secret_password_free(found);  // clears the returned copy before freeing it
    return answer;
  }

  bool store(const SecretAttributes& attributes, const std::string& label, const std::string& secret) override {
    const Schema schema(schemaName_, attributes);
    GHashTable* table = tableOf(attributes);
    GError* error = nullptr;
    const gboolean stored = secret_password_storev_sync(&schema.schema, table, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                        secret.c_str(), nullptr, &error);
    g_hash_table_unref(table);
    if (error) g_error_free(error);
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
  static GHashTable* tableOf(const SecretAttributes& attributes) {
    // Created without destroy functions, so releasing the table frees none of the strings it
    // points to.
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    for (const auto& [name, value] : attributes) {
      g_hash_table_insert(table, const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()));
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
