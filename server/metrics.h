#pragma once
// The server's metrics in the Prometheus text format (GET /metrics): requests by endpoint and
// status, a latency histogram, refusals by reason, database errors, connections, and the time
// of the ranking refreshes. Nothing in them names a player.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "server/http_front.h"

namespace tessaly::server {

struct GatewayCounters;

class Metrics {
 public:
  // One request answered, with the endpoint it went to ("database", "location", "healthz",
  // "metrics" or "other").
  void countRequest(std::string_view endpoint, int status, double seconds);
  void countRankingRefresh(double seconds);

  std::string text(const GatewayCounters& gateway, const FrontCounters& front) const;

  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 12> kBuckets{0.001, 0.002, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5};

 private:
  static constexpr std::array<std::string_view, 6> kEndpoints{"database", "location", "healthz",
                                                              "metrics",  "page",     "other"};
  static constexpr std::array<int, 13> kStatuses{200, 304, 400, 404, 405, 408, 413, 414, 415, 431, 500, 501, 503};

  mutable std::mutex mutex_;
  std::array<std::array<std::uint64_t, kStatuses.size() + 1>, kEndpoints.size()> requests_{};
  std::array<std::uint64_t, kBuckets.size() + 1> latency_{};
  double latencySum_ = 0;
  std::uint64_t refreshes_ = 0;
  double refreshSum_ = 0, lastRefresh_ = 0;
};

}  // namespace tessaly::server
