#pragma once
// The store transactions whose bundle has been granted, kept in the documents folder so that
// a store reporting one again (after a restart, or "purchased" and later "restored") grants
// nothing more.
#include <string>

namespace tessaly {

inline constexpr const char* kGrantedPurchasesFile = "grantedPurchases.json";

bool purchaseAlreadyGranted(const std::string& transactionID);
// Adds the id to the file; false (logged) when it could not be written.
bool recordGrantedPurchase(const std::string& transactionID);

}  // namespace tessaly
