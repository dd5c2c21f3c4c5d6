#pragma once
// The device secret in the browser's own storage for this site (localStorage), under a key
// made of the game's attributes. It is never part of an address and never logged; clearing
// the site's data removes it with the saves, as uninstalling an app does.
#include <memory>

#include "runtime/services/secret_store.h"

namespace rt {

std::unique_ptr<SecretStore> makeBrowserSecretStore();

}  // namespace rt
