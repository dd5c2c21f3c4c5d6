#pragma once
// The device secret of the server's protocol 2: the server hands it out once (in the answer of
// createRecord or getDB_id) and from then on opens this device's rows only to requests that
// present it. It is never logged or shown, and never kept with the documents. Each server
// (scheme, host and port, server_origin.h) has a secret of its own, and a request carries only
// the secret of the server it goes to. Where the session has a Secret Service it is kept there,
// under this device's id and the server; where none answers, in the config folder in a file of
// that server only the user may read ("device-secret-https-www.tessaly.example-443", 0600 in a
// 0700 folder). A secret found in such a file once a service answers moves into the service,
// and the file is removed once the service has confirmed it.
#include <functional>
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

// The secret this device holds for the server at `server` (an address such as serverAddress()),
// if any; asked of the store once per run while it answers, and a minute after it last did not.
std::optional<std::string> heldDeviceSecret(const std::string& server);
// The same for the server the game is set for.
std::optional<std::string> heldDeviceSecret();

// Keeps `secret` (already checked), handed out by the server at `server`, for this and later
// runs: in the Secret Service, else in that server's file; false when neither could take it
// (it is then held for this run only).
bool keepDeviceSecret(const std::string& server, const std::string& secret);

using DatabaseHeaders = std::vector<std::pair<std::string, std::string>>;

// The headers of a request to the database script of the server at `server`.
DatabaseHeaders databaseRequestHeaders(const std::string& server);
// Hands `send` those headers: at once where the secret is known or the store answers at once;
// else once the store has answered, asked off the loop's thread (a keyring waiting to be
// unlocked holds nothing but these requests), the requests made meanwhile in the order made.
void withDatabaseRequestHeaders(const std::string& server, std::function<void(DatabaseHeaders)> send);

}  // namespace tessaly
