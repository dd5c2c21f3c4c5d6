#include "server/gateway.h"

#include <nlohmann/json.hpp>

#include "server/geo_locator.h"
#include "server/server_log.h"

namespace tessaly::server {

namespace {

using nlohmann::json;

std::string answerText(const json& answer) { return answer.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string failed(const std::string& error) { return answerText({{"success", false}, {"error", error}}); }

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

}  // namespace

Gateway::Gateway(GatewaySettings settings, Database& database, const GeoLocator& geo)
    : settings_(std::move(settings)), pool_(database), guard_(settings_.unclaimedRowsOpen), geo_(geo) {}

bool Gateway::checksumMatches(const std::string& q, const std::string& checksum) const {
  if (checksum.empty() || checksum.size() > 20 || checksum.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  return checksum == std::to_string((q.size() + 2) * settings_.checksumMultiplier);
}

std::string Gateway::refuse(const std::string& why, const std::string& q, const std::string& caller) {
  logLine("refused from " + caller + ": " + why + ": " + loggable(q));
  return failed("statement refused");
}

std::string Gateway::accessDatabase(const std::string& q, const std::string& checksum, const std::string& caller,
                                    const DeviceCredentials& who) {
  if (!checksumMatches(q, checksum)) {
    logLine("checksum refused from " + caller);
    return failed(std::string(kInvalidChecksum) + ": the checksum does not belong to the statement");
  }
  std::string why;
  auto statement = recogniseStatement(q, why);
  if (!statement) return refuse(why, q, caller);

  const StatementForm& form = *statement->form;
  auto connection = pool_.lease();
  try {
    const AccessDecision access = guard_.check(*connection, form, statement->values, who);
    if (!access.allowed) {
      logLine("refused from " + caller + ": " + access.refusal + " (" + std::string(form.command) + ")");
      return failed("device secret required");
    }
    const bool several = form.sql.size() > 1;
    if (several) connection->begin();
    ResultRows last;
    std::size_t next = 0;
    for (std::size_t part = 0; part < form.sql.size(); ++part) {
      const auto first = statement->values.begin() + static_cast<std::ptrdiff_t>(next);
      next += form.parameterCounts[part];
      last = connection->run(form.sql[part], {first, statement->values.begin() + static_cast<std::ptrdiff_t>(next)});
    }
    if (several) connection->commit();
    if (access.hideOthersEmail) guard_.hideOthersEmail(*connection, last, who);
    json answer = {{"success", true}, {"result", resultOf(last)}};
    if (const auto secret = guard_.settle(*connection, access, who)) answer[kSecretAnswerKey] = *secret;
    return answerText(answer);
  } catch (const PrepareError& e) {
    connection.discard();
    return refuse(std::string("no statement of the game (") + e.what() + ")", q, caller);
  } catch (const DatabaseError& e) {
    logLine("statement " + std::string(form.command) + " from " + caller + " did not run: " + e.what());
    connection.discard();  // closing it undoes whatever of a transaction had run
    return failed("the statement did not run");
  }
}

std::string Gateway::location(const std::string& q, const std::string& checksum, const std::string& callerAddress) {
  if (!checksumMatches(q, checksum)) {
    logLine("checksum refused from " + callerAddress + " (location)");
    return failed(std::string(kInvalidChecksum) + ": the checksum does not belong to the request");
  }
  if (q != settings_.locationRequestToken) return refuse("not the location request", q, callerAddress);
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
