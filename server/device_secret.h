#pragma once
// The device secret: a random value the server issues once for a device's rows and then wants
// with every request that reads or writes them. Only its SHA-256 is stored; the secret is
// 256 random bits, so the hash needs no salt or stretching to stand against guessing.
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly::server {

// The request headers of the protocol that speaks secrets. A client of that protocol sends
// the first on every request, and the second once it holds a secret.
inline constexpr const char* kProtocolHeader = "X-Tessaly-Protocol";
inline constexpr const char* kProtocolWithSecrets = "2";
inline constexpr const char* kSecretHeader = "X-Tessaly-Device-Secret";
// The answer key that carries a newly issued secret.
inline constexpr const char* kSecretAnswerKey = "deviceSecret";

struct DeviceCredentials {
  bool speaksSecrets = false;  // the protocol header said 2
  std::string secret;          // as sent; empty when none was
};

// The bytes in lower-case hexadecimal, two digits each.
std::string hex(const unsigned char* bytes, std::size_t n);
// 64 lower-case hexadecimal digits from the kernel's random source.
std::string newDeviceSecret();
// The SHA-256 of the secret, in hexadecimal.
std::string secretHash(std::string_view secret);
// Compares two hashes in time independent of where they differ.
bool sameHash(std::string_view a, std::string_view b);

}  // namespace tessaly::server
