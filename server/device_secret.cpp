/*
 * Draws random bytes from the kernel, hashes secrets and compares the hashes; both the secret and
 * its hash pass through hex, so each is 64 characters long.
 */
#include "server/device_secret.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <array>
#include <stdexcept>

namespace tessaly::server {

std::string hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(2 * n, '0');
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

std::string newDeviceSecret() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  // getrandom may give fewer bytes than asked, so each turn fills on from where the last one
  // ended.
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) throw std::runtime_error("no random bytes from the kernel");
    filled += static_cast<std::size_t>(got);
  }
  return hex(bytes.data(), bytes.size());
}

std::string secretHash(std::string_view secret) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest.data());
  return hex(digest.data(), digest.size());
}

bool sameHash(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads a.size() bytes of both, so the sizes must be compared first.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tessaly::server
