/*
 * Turns a request's text and checksum into a JSON answer. A statement passes the checksum, the
 * recogniser and the live ranking limit, then a loop leases a connection and hands both to
 * runStatement. That asks the access guard, lets the transfer codes answer their two forms, runs
 * the SQL of the others and settles what the guard decided. Database failures travel up as
 * exceptions, and the loop in accessDatabase decides whether to run again. The counters are atomic
 * and the ranking times sit behind a mutex, so that threads can share them.
 */
#include "server/gateway.h"

#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "online/db_commands.h"
#include "server/geo_locator.h"
#include "server/server_log.h"

namespace tessaly::server {

namespace {

using nlohmann::json;

// By default dump throws on text that is not UTF-8; with replace, a broken byte becomes U+FFFD and
// the caller still gets an answer.
std::string answerText(const json& answer) { return answer.dump(-1, ' ', false, json::error_handler_t::replace); }

// A few milliseconds, more after each conflict, and never the same for two requests, so that
// two writers that met do not meet again.
std::chrono::milliseconds conflictPause(int conflicts) {
  // One generator per thread needs no lock. The upper bound doubles with each conflict: 1 to 10 ms
  // after the first, 1 to 640 ms after the seventh.
  thread_local std::minstd_rand random(std::random_device{}());
  return std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 5 << conflicts)(random));
}

std::string failed(const std::string& error) { return answerText({{"success", false}, {"error", error}}); }

// A write that changed 3 rows gives [3]. A read gives the column names first, then one array per
// row, so a read that found nothing still has one entry; a cell without a value becomes null.
json resultOf(const ResultRows& rows) {
  json result = json::array();
  if (!rows.reading) {
    result.push_back(rows.changed);
    return result;
  }
  result.push_back(rows.columns);
  for (const auto& row : rows.rows) {
    json values = json::array();
    for (const Cell& cell : row) values.push_back(cell ? json(*cell) : json());
    result.push_back(std::move(values));
  }
  return result;
}

// What the log may show of a database's error about `statement`: never a value it carried.
std::string errorForLog(const std::exception& e, const RecognisedStatement& statement) {
  // The masking takes text, so numbers are written out in decimal first.
  std::vector<std::string> values;
  for (const BoundValue& value : statement.values) {
    if (const auto* text = std::get_if<std::string>(&value)) values.push_back(*text);
    if (const auto* number = std::get_if<std::int64_t>(&value)) values.push_back(std::to_string(*number));
  }
  return maskedDatabaseError(e.what(), values);
}

}  // namespace

// Members are initialised in the order the class declares them: settings_ must stay ahead of
// guard_ and transfers_, which read it because the parameter has been moved from by then. geo is
// kept by reference and must outlive the gateway.
Gateway::Gateway(GatewaySettings settings, Database& database, const GeoLocator& geo)
    : settings_(std::move(settings)),
      pool_(database),
      guard_(settings_.unclaimedRowsOpen),
      transfers_(settings_.transferPepper, settings_.clock),
      geo_(geo) {}

// The comparison is of text, so "084" does not pass for 84. With a multiplier of 7 and a q of 10
// bytes the checksum is (10 + 2) * 7 = 84. No 64-bit number has more than 20 digits.
bool Gateway::checksumMatches(const std::string& q, const std::string& checksum) const {
  if (checksum.empty() || checksum.size() > 20 || checksum.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  return checksum == std::to_string((q.size() + 2) * settings_.checksumMultiplier);
}

// The reason and the masked statement go to the log only; the caller gets the same short text
// whatever the reason.
std::string Gateway::refuse(const std::string& why, const std::string& q, const std::string& caller) {
  ++counters_.refusedStatements;
  logLine("refused from " + caller + ": " + why + ": " + maskedStatement(q));
  return failed("statement refused");
}

// The map holds when each caller was last allowed, and a refusal leaves that time alone. With 30
// seconds, a caller allowed at 0 is refused at 10 and allowed again at 30.
bool Gateway::liveRankingAllowed(const std::string& caller) {
  const auto now = std::chrono::steady_clock::now();
  const auto gap = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(settings_.liveRankingSeconds));
  std::lock_guard lock(liveRankingMutex_);
  // Dropping entries whose gap has passed changes no decision, since those callers would be
  // allowed anyway.
  if (liveRankingBy_.size() > 100000)
    std::erase_if(liveRankingBy_, [&](const auto& e) { return e.second + gap <= now; });
  const auto [entry, fresh] = liveRankingBy_.try_emplace(caller, now);
  if (fresh) return true;
  if (entry->second + gap > now) return false;
  entry->second = now;
  return true;
}

std::string Gateway::accessDatabase(const std::string& q, const std::string& checksum, const std::string& caller,
                                    const DeviceCredentials& who) {
  if (!checksumMatches(q, checksum)) {
    ++counters_.refusedChecksums;
    logLine("checksum refused from " + caller);
    return failed(std::string(kInvalidChecksum) + ": the checksum does not belong to the statement");
  }
  std::string why;
  auto statement = recogniseStatement(q, why);
  if (!statement) return refuse(why, q, caller);

  const StatementForm& form = *statement->form;
  // Asked once, before the retry loop: running the statement again does not count as another
  // rebuild, but one that fails still uses up the caller's turn.
  if (form.position == dbPosition("rankPlayersAndReturnMyRank") && !liveRankingAllowed(caller)) {
    ++counters_.refusedLiveRanking;
    logLine("refused from " + caller + ": the live ranking again within " +
            std::to_string(settings_.liveRankingSeconds) + " s");
    return failed("the live ranking was rebuilt for this caller a moment ago");
  }
  // A connection that broke (the database restarted, or its cluster node went away) is replaced
  // once, by one to the next node that answers; a statement that may have run already is run
  // again only when running it twice changes nothing more. A statement undone for a write
  // conflict is run again, after a pause that grows, since nothing of it stayed.
  int lostConnections = 0, conflicts = 0;
  for (;;) {
    try {
      // The inner try is there because the connection must be rolled back or discarded while the
      // lease is still in scope; the outer handlers only choose the answer or another turn.
      auto connection = pool_.lease();
      try {
        return runStatement(*connection, *statement, who, caller);
      } catch (const WriteConflict&) {
        connection->rollback();
        throw;
      } catch (const DatabaseError&) {
        connection.discard();  // closing it undoes whatever of a transaction had run
        throw;
      }
    } catch (const PrepareError& e) {
      return refuse("no statement of the game (" + errorForLog(e, *statement) + ")", q, caller);
    } catch (const ConnectionLost& e) {
      pool_.dropIdle();
      const bool addsRows = form.sql.front().starts_with("INSERT");
      // Only the first loss can lead to another turn. An UPDATE that may have run is repeated,
      // while an INSERT that may have run is not, as it could add its rows twice.
      if (lostConnections++ == 0 && (!e.mayHaveRun || !addsRows)) continue;
      ++counters_.databaseErrors;
      logLine("statement " + std::string(form.command) + " from " + caller +
              " did not run: " + errorForLog(e, *statement));
      return failed("the statement did not run");
    } catch (const WriteConflict& e) {
      // Conflicts one to seven pause and run again, and the eighth gives up and counts as a
      // database error. The lease has ended by now, so the pause holds no connection.
      if (++conflicts < kConflictAttempts) {
        ++counters_.writeConflicts;
        std::this_thread::sleep_for(conflictPause(conflicts));
        continue;
      }
      ++counters_.databaseErrors;
      logLine("statement " + std::string(form.command) + " from " + caller + " met conflicts " +
              std::to_string(conflicts) + " times: " + errorForLog(e, *statement));
      return failed("the statement did not run");
    } catch (const DatabaseError& e) {
      ++counters_.databaseErrors;
      logLine("statement " + std::string(form.command) + " from " + caller +
              " did not run: " + errorForLog(e, *statement));
      return failed("the statement did not run");
    }
  }
}

std::string Gateway::runStatement(Connection& connection, RecognisedStatement& statement, const DeviceCredentials& who,
                                  const std::string& caller) {
  const StatementForm& form = *statement.form;
  // Must come before any SQL: besides deciding, the guard binds the secret hash that a form scoped
  // to its caller takes as an extra parameter.
  const AccessDecision access = guard_.check(connection, form, statement.values, who);
  if (!access.allowed) {
    ++counters_.refusedForSecret;
    logLine("refused from " + caller + ": " + access.refusal + " (" + std::string(form.command) + ")");
    // A secret that a move made void: its device learns that its game went elsewhere.
    return failed(transfers_.movedAway(connection, who) ? kMovedAway : "device secret required");
  }
  // An answer here ends the request, even one that reports failure: it is still settled and
  // counted as run.
  if (auto answer = runTransfer(connection, statement, who, caller)) {
    // The address, for acting on abuse; never the code.
    if (!answer->value("success", false)) {
      logLine("refused from " + caller + ": " + answer->value("error", "") + " (" + std::string(form.command) + ")");
    }
    settle(connection, access, who);
    ++counters_.ran;
    return answerText(*answer);
  }
  // Several parts share one transaction, so a failure between them leaves none applied; the
  // exception skips the commit and accessDatabase undoes the rest.
  const bool several = form.sql.size() > 1;
  if (several) connection.begin();
  ResultRows last;
  std::size_t next = 0;
  for (std::size_t part = 0; part < form.sql.size(); ++part) {
    // The values lie in one list in the order of the parts. With counts 2 and 1, the first part
    // takes values 0 and 1 and the second takes value 2. Only the last part's rows reach the
    // answer.
    const auto first = statement.values.begin() + static_cast<std::ptrdiff_t>(next);
    next += form.parameterCounts[part];
    last = connection.run(form.sqlFor(connection.dialect())[part],
                          {first, statement.values.begin() + static_cast<std::ptrdiff_t>(next)});
  }
  if (several) connection.commit();
  // Has to happen before resultOf copies the rows into the answer.
  if (access.hideOthersEmail) guard_.hideOthersEmail(connection, last, who);
  json answer = {{"success", true}, {"result", resultOf(last)}};
  if (const auto secret = settle(connection, access, who)) answer[kSecretAnswerKey] = *secret;
  ++counters_.ran;
  return answerText(answer);
}

std::optional<std::string> Gateway::settle(Connection& connection, const AccessDecision& access,
                                           const DeviceCredentials& who) {
  // The statement has committed: only the settling runs again after a conflict (each of its
  // steps can run twice without harm).
  for (int conflicts = 1;; ++conflicts) {
    try {
      return guard_.settle(connection, access, who);
    } catch (const WriteConflict& e) {
      connection.rollback();
      // Thrown as a plain DatabaseError because a WriteConflict would make accessDatabase run the
      // whole statement again, though it has already committed.
      if (conflicts == kConflictAttempts) throw DatabaseError(e.what());
      ++counters_.writeConflicts;
      std::this_thread::sleep_for(conflictPause(conflicts));
    }
  }
}

std::optional<nlohmann::json> Gateway::runTransfer(Connection& connection, const RecognisedStatement& statement,
                                                   const DeviceCredentials& who, const std::string& caller) {
  const int position = statement.form->position;
  // A value that is absent or not text reads as an empty string, so no index can run past the
  // list.
  const auto text = [&](std::size_t i) {
    const auto* value = i < statement.values.size() ? std::get_if<std::string>(&statement.values[i]) : nullptr;
    return value ? *value : std::string();
  };
  if (position == dbPosition("createTransferCode")) return transfers_.create(connection, text(0), who);
  // The arguments are crossed on purpose: redeem takes the form's second value before its first.
  if (position == dbPosition("redeemTransferCode")) return transfers_.redeem(connection, text(1), text(0), who, caller);
  // No answer tells runStatement to run the form's own SQL.
  return std::nullopt;
}

bool Gateway::databaseReachable() {
  try {
    auto connection = pool_.lease();
    try {
      connection->run("SELECT 1", {});
      return true;
    } catch (const DatabaseError&) {
      // A connection that failed the probe is not left for the next lease.
      connection.discard();
      return false;
    }
  } catch (const DatabaseError&) {
    return false;
  }
}

std::string Gateway::location(const std::string& q, const std::string& checksum, const std::string& callerAddress) {
  if (!checksumMatches(q, checksum)) {
    ++counters_.refusedChecksums;
    logLine("checksum refused from " + callerAddress + " (location)");
    return failed(std::string(kInvalidChecksum) + ": the checksum does not belong to the request");
  }
  // The text must equal the configured token exactly; there is no form to recognise here.
  if (q != settings_.locationRequestToken) return refuse("not the location request", q, callerAddress);
  // What the locator does not know is left out rather than sent empty, so an address it cannot
  // place still gets a successful answer with "ip" alone.
  json result = {{"ip", callerAddress}};
  if (const auto place = geo_.locate(callerAddress)) {
    if (!place->country.empty()) result["country"] = place->country;
    if (!place->cityAndState.empty()) result["cityAndState"] = place->cityAndState;
    if (place->coordinates) {
      result["latitude"] = place->latitude;
      result["longitude"] = place->longitude;
    }
  }
  return answerText({{"success", true}, {"result", result}});
}

}  // namespace tessaly::server
