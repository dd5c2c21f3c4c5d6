/*
 * Keeps transaction ids as a JSON array in one file, read afresh for every check and rewritten
 * whole for every addition. Checking and recording share one reader, which moves the file aside
 * when its contents are not an array, so even a mere check can rename it.
 */
#include "economy/granted_purchases.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "state/file_ops.h"
#include "state/kept_aside.h"

namespace tessaly {

namespace {

std::vector<std::string> grantedIDs() {
  const auto contents = loadFile({.filename = kGrantedPurchasesFile});
  if (!contents) return {};
  const auto list = parseBoundedJson(*contents);
  std::vector<std::string> ids;
  if (list.is_array()) {
    for (const auto& id : list) {
      // Entries that are not strings are skipped, and the next successful save drops them from the
      // file.
      if (id.is_string()) ids.push_back(id.get<std::string>());
    }
    return ids;
  }
  // Never overwrite what cannot be read: it may be the only record of what was granted.
  const auto kept = keepAside(kGrantedPurchasesFile, "unreadable");
  zprint('$', "granted purchases unreadable, kept aside as ", kept.value_or("(could not rename)"));
  return ids;
}

}  // namespace

bool purchaseAlreadyGranted(const std::string& transactionID) {
  const auto ids = grantedIDs();
  return std::find(ids.begin(), ids.end(), transactionID) != ids.end();
}

bool recordGrantedPurchase(const std::string& transactionID) {
  auto ids = grantedIDs();
  // A known id counts as success without another write, so the list gains no duplicate.
  if (std::find(ids.begin(), ids.end(), transactionID) != ids.end()) return true;
  ids.push_back(transactionID);
  if (saveFile({.filename = kGrantedPurchasesFile, .contents = nlohmann::json(ids).dump()})) return true;
  zprint('$', "could not record the granted purchase ", transactionID);
  return false;
}

}  // namespace tessaly
