/*
 * Counts answered requests and ranking refreshes in memory and writes them out as Prometheus text.
 * The two count methods add to fixed arrays and sums under one mutex, and text() holds the same
 * mutex while it builds the whole answer, so the request, latency and refresh figures of one
 * scrape belong together. The gateway's and the front's counters are kept elsewhere and handed in
 * by the caller. Nothing is reset by a scrape: totals grow for as long as the object lives.
 */
#include "server/metrics.h"

#include <cstdio>

#include "server/gateway.h"

namespace tessaly::server {

namespace {

// Nine significant digits without trailing zeros, so a bucket bound reads as it is written in the
// header: 0.001 gives "0.001" and 1 gives "1", where std::to_string would give "0.001000" and
// "1.000000". The longest result, with sign and exponent, fits well within 32 characters.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// For a counter with a single sample and no labels. The help text goes in unescaped, so it must
// hold no line break or backslash.
void counter(std::string& out, const char* name, const char* help, std::uint64_t value) {
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " counter\n" + name + " " +
         std::to_string(value) + "\n";
}

}  // namespace

void Metrics::countRequest(std::string_view endpoint, int status, double seconds) {
  // An endpoint that is not in the list keeps this index, the last one, which has to stay "other".
  std::size_t e = kEndpoints.size() - 1;
  for (std::size_t i = 0; i < kEndpoints.size(); ++i) {
    if (kEndpoints[i] == endpoint) e = i;
  }
  std::size_t s = kStatuses.size();  // any other status
  for (std::size_t i = 0; i < kStatuses.size(); ++i) {
    if (kStatuses[i] == status) s = i;
  }
  // Finds the first bound that is not below the time: 0.003 s goes to index 2 (0.005), and exactly
  // 0.005 s goes there too. Above 5 s the index stays 12, the extra slot past the last bound.
  std::size_t b = kBuckets.size();
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    if (seconds <= kBuckets[i]) {
      b = i;
      break;
    }
  }
  // The indexes depend on nothing but the arguments and constants, so the lock covers just the
  // additions. These belong together: a scrape between them would show a sum that does not match
  // its count.
  std::lock_guard lock(mutex_);
  ++requests_[e][s];
  ++latency_[b];
  latencySum_ += seconds;
}

void Metrics::countRankingRefresh(double seconds) {
  std::lock_guard lock(mutex_);
  ++refreshes_;
  refreshSum_ += seconds;
  lastRefresh_ = seconds;
}

std::string Metrics::text(const GatewayCounters& gateway, const FrontCounters& front) const {
  std::lock_guard lock(mutex_);
  std::string out;
  out +=
      "# HELP tessaly_requests_total Requests answered, by endpoint and status.\n"
      "# TYPE tessaly_requests_total counter\n";
  for (std::size_t e = 0; e < kEndpoints.size(); ++e) {
    // The bound is inclusive because the column past the last status holds the "other" ones.
    for (std::size_t s = 0; s <= kStatuses.size(); ++s) {
      // Combinations never seen are left out, so a scrape does not carry up to 84 lines (6
      // endpoints by 14 status columns) that are mostly zero.
      if (!requests_[e][s]) continue;
      out += "tessaly_requests_total{endpoint=\"" + std::string(kEndpoints[e]) + "\",status=\"" +
             (s < kStatuses.size() ? std::to_string(kStatuses[s]) : std::string("other")) + "\"} " +
             std::to_string(requests_[e][s]) + "\n";
    }
  }
  out +=
      "# HELP tessaly_request_duration_seconds Time from a whole request to its answer.\n"
      "# TYPE tessaly_request_duration_seconds histogram\n";
  // The array holds each request in one bucket, but the format wants each bucket to include all
  // smaller ones: stored counts 2, 1, 0 are written as 2, 3, 3.
  std::uint64_t cumulative = 0;
  for (std::size_t b = 0; b < kBuckets.size(); ++b) {
    cumulative += latency_[b];
    out += "tessaly_request_duration_seconds_bucket{le=\"" + number(kBuckets[b]) + "\"} " + std::to_string(cumulative) +
           "\n";
  }
  // Adding the slot past the last bound makes this the number of all requests, which is why +Inf
  // and the count below share it.
  cumulative += latency_[kBuckets.size()];
  out += "tessaly_request_duration_seconds_bucket{le=\"+Inf\"} " + std::to_string(cumulative) + "\n";
  out += "tessaly_request_duration_seconds_sum " + number(latencySum_) + "\n";
  out += "tessaly_request_duration_seconds_count " + std::to_string(cumulative) + "\n";

  out += "# HELP tessaly_refusals_total Statements refused, by reason.\n# TYPE tessaly_refusals_total counter\n";
  out += "tessaly_refusals_total{reason=\"checksum\"} " + std::to_string(gateway.refusedChecksums.load()) + "\n";
  out += "tessaly_refusals_total{reason=\"statement\"} " + std::to_string(gateway.refusedStatements.load()) + "\n";
  out += "tessaly_refusals_total{reason=\"device_secret\"} " + std::to_string(gateway.refusedForSecret.load()) + "\n";
  out += "tessaly_refusals_total{reason=\"live_ranking\"} " + std::to_string(gateway.refusedLiveRanking.load()) + "\n";
  counter(out, "tessaly_statements_total", "Statements run.", gateway.ran.load());
  counter(out, "tessaly_database_errors_total", "Statements that failed in the database.",
          gateway.databaseErrors.load());
  counter(out, "tessaly_write_conflicts_total", "Statements run again after a write conflict.",
          gateway.writeConflicts.load());
  counter(out, "tessaly_connections_accepted_total", "Connections accepted.", front.accepted);
  // Two samples of one metric must share a single HELP and TYPE, which counter() would write
  // twice.
  out +=
      "# HELP tessaly_connections_refused_total Connections closed at once, by cap.\n"
      "# TYPE tessaly_connections_refused_total counter\n"
      "tessaly_connections_refused_total{cap=\"all\"} " +
      std::to_string(front.refusedOverLimit) + "\ntessaly_connections_refused_total{cap=\"address\"} " +
      std::to_string(front.refusedOverAddressCap) + "\n";
  counter(out, "tessaly_connections_evicted_total", "Waiting connections closed to let another address in.",
          front.evicted);
  counter(out, "tessaly_requests_timed_out_total", "Requests that did not arrive whole in time or in few enough reads.",
          front.timedOut);
  counter(out, "tessaly_requests_malformed_total", "Requests refused as malformed or too large.", front.malformed);
  out +=
      "# HELP tessaly_connections_open Connections open now.\n# TYPE tessaly_connections_open gauge\n"
      "tessaly_connections_open " +
      std::to_string(front.open) + "\n";
  // A summary without quantiles: the sum divided by the count gives the mean time.
  out +=
      "# HELP tessaly_ranking_refresh_seconds Time of the ranking refreshes this process ran.\n"
      "# TYPE tessaly_ranking_refresh_seconds summary\n"
      "tessaly_ranking_refresh_seconds_sum " +
      number(refreshSum_) + "\ntessaly_ranking_refresh_seconds_count " + std::to_string(refreshes_) + "\n";
  // A gauge, since the value is replaced at each refresh and may fall; it reads 0 until the first
  // one.
  out +=
      "# HELP tessaly_ranking_refresh_last_seconds Time of the latest ranking refresh.\n"
      "# TYPE tessaly_ranking_refresh_last_seconds gauge\n"
      "tessaly_ranking_refresh_last_seconds " +
      number(lastRefresh_) + "\n";
  return out;
}

}  // namespace tessaly::server
