#pragma once
// The two endpoints behind HTTP: the statement gateway (accessDatabase.php) and the location
// (returnIPandLocation.php). Each takes the request's q and checksum and gives the answer's
// text. The gateway never runs the text it receives: it recognises the statement's form, reads
// its values back and runs the server's own prepared statements with those values bound.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/access_guard.h"
#include "server/database.h"
#include "server/device_secret.h"
#include "server/transfer_codes.h"

namespace tessaly::server {

class GeoLocator;

struct GatewaySettings {
  std::uint64_t checksumMultiplier = 0;
  std::string locationRequestToken;
  bool unclaimedRowsOpen = true;
  double liveRankingSeconds = 30;  // how often one caller may rebuild the client's own ranking
  std::string transferPepper;      // the key of the transfer codes' hashes (transferPepperFile)
  ServerClock clock = systemSeconds;
};

// What the gateway counts, for the metrics.
struct GatewayCounters {
  std::atomic<std::uint64_t> ran{0}, refusedChecksums{0}, refusedStatements{0}, refusedForSecret{0},
      refusedLiveRanking{0}, databaseErrors{0}, writeConflicts{0};
};

class Gateway {
 public:
  Gateway(GatewaySettings settings, Database& database, const GeoLocator& geo);

  std::string accessDatabase(const std::string& q, const std::string& checksum, const std::string& caller,
                             const DeviceCredentials& who = {});
  std::string location(const std::string& q, const std::string& checksum, const std::string& callerAddress);

  // Whether a connection reaches the database now (for the health check).
  bool databaseReachable();
  const GatewayCounters& counters() const { return counters_; }

  // The byte count of "q=" and the text, times the multiplier, written in decimal.
  bool checksumMatches(const std::string& q, const std::string& checksum) const;

 private:
  std::string refuse(const std::string& why, const std::string& q, const std::string& caller);
  std::string runStatement(Connection& connection, RecognisedStatement& statement, const DeviceCredentials& who,
                           const std::string& caller);
  std::optional<std::string> settle(Connection& connection, const AccessDecision& access, const DeviceCredentials& who);
  // The two statements of a move, answered by the transfer codes; none for any other.
  std::optional<nlohmann::json> runTransfer(Connection& connection, const RecognisedStatement& statement,
                                            const DeviceCredentials& who, const std::string& caller);
  // rankPlayersAndReturnMyRank rebuilds the whole of sortedplayers: once per caller per while.
  bool liveRankingAllowed(const std::string& caller);

  GatewaySettings settings_;
  ConnectionPool pool_;
  AccessGuard guard_;
  TransferCodes transfers_;
  const GeoLocator& geo_;
  std::mutex liveRankingMutex_;
  std::unordered_map<std::string, std::chrono::steady_clock::time_point> liveRankingBy_;
  GatewayCounters counters_;
};

// How often a statement undone for a write conflict (another node's write certified first) runs.
inline constexpr int kConflictAttempts = 8;

// The text the client looks for when its checksum is not accepted.
inline constexpr const char* kInvalidChecksum = "InvalidChecksumException";

}  // namespace tessaly::server
