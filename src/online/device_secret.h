#pragma once
// The device secret of the server's protocol 2: the server hands it out once (in the answer of
// createRecord or getDB_id) and from then on opens this device's rows only to requests that
// present it. It is kept in the config folder, apart from the documents, in a file only the
// user may read, and is never logged or shown.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly {

inline constexpr std::string_view kProtocolHeader = "X-Tessaly-Protocol";
inline constexpr std::string_view kProtocolVersion = "2";
inline constexpr std::string_view kSecretHeader = "X-Tessaly-Device-Secret";

// 64 lower-case hexadecimal digits, the only form the server gives.
bool isDeviceSecret(std::string_view text);

// The secret this device holds, if any.
std::optional<std::string> heldDeviceSecret();

// Keeps `secret` (already checked) for this and later runs; false when it could not be written
// (it is then held for this run only).
bool keepDeviceSecret(const std::string& secret);

// The headers of a request to the database script.
std::vector<std::pair<std::string, std::string>> databaseRequestHeaders();

}  // namespace tessaly
