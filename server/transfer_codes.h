#pragma once
// Moving a game to another device. The device that owns a row asks for a transfer code
// (createTransferCode); the player types it on the new device (redeemTransferCode), whose own
// secret then opens the row, the row and its device's progress, purchases, sessions, trades and
// reports take the new device's id, and the old device's secret opens the row no more. The old
// device is told so by the refusal it meets next (kMovedAway).
//
// A code is 12 characters of Crockford's base32 (60 random bits), shown in three groups of four.
// Its first four characters find the code (the selector) and the whole code proves it; the
// server keeps only keyed hashes of both, so a copy of the database holds no code. A code lasts
// 24 hours and one move (the device it moved the row to may ask again and hears the same
// answer, for the one whose answer was lost); a row has one code at a time. Wrong codes are counted per caller
// address (kAddressFailures an hour, after which the address may try no code) and per code
// (kCodeFailures, after which the code is void), so guessing one is hopeless.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/database.h"
#include "server/device_secret.h"

namespace tessaly::server {

inline constexpr int kTransferCodeLength = 12;
inline constexpr int kSelectorLength = 4;
inline constexpr std::int64_t kTransferCodeSeconds = 24 * 3600;
inline constexpr int kCodeFailures = 5;
inline constexpr int kAddressFailures = 10;
inline constexpr std::int64_t kAddressWindowSeconds = 3600;

// The answers' errors the game tells apart.
inline constexpr const char* kMovedAway = "moved to another device";
inline constexpr const char* kWrongCode = "wrong transfer code";
inline constexpr const char* kExpiredCode = "transfer code expired";
inline constexpr const char* kTooManyTries = "too many transfer attempts";

// Seconds since the epoch; the tests set their own.
using ServerClock = std::function<std::int64_t()>;
std::int64_t systemSeconds();

// The code as the player may type it: case, spaces and hyphens do not count, and the letters
// Crockford's alphabet leaves out read as the digits they look like (I and L as 1, O as 0).
// Empty when it is not a code's shape.
std::string normalTransferCode(std::string_view typed);
// 12 characters from the kernel's random source, in three groups of four ("7QKX-M2D9-RT4B").
std::string newTransferCode();

class TransferCodes {
 public:
  // `pepper`: the key of the hashes (the server's transferPepperFile; may be empty).
  TransferCodes(std::string pepper, ServerClock clock) : pepper_(std::move(pepper)), clock_(std::move(clock)) {}

  // createTransferCode for row `id`, whose secret the caller presented: the answer.
  nlohmann::json create(Connection& db, const std::string& id, const DeviceCredentials& who) const;
  // redeemTransferCode by `caller` (an address) for device `device`, whose rows hold the
  // caller's secret: the answer.
  nlohmann::json redeem(Connection& db, const std::string& typed, const std::string& device,
                        const DeviceCredentials& who, const std::string& caller) const;
  // Whether `who` presents a secret that a move made void.
  bool movedAway(Connection& db, const DeviceCredentials& who) const;

 private:
  std::string keyed(std::string_view text) const;
  // Counts a wrong code against the address; false once the address has used its tries.
  bool addressMayTry(Connection& db, const std::string& caller, std::int64_t now) const;
  void countAddressFailure(Connection& db, const std::string& caller, std::int64_t now) const;
  nlohmann::json move(Connection& db, const std::string& id, const std::string& device, const std::string& hash) const;

  std::string pepper_;
  ServerClock clock_;
};

}  // namespace tessaly::server
