/*
 * Sends a named server command and routes its answer back. accessDB drops quick repeats, looks the
 * command up, builds its request, applies the send-time effects and stores the completion function
 * under the command's position. Database requests first wait for their headers; others go out
 * directly. Answers reach takeDBAnswer, and a failed connection is handled as an unreadable
 * answer, so onComplete and onReply still run.
 */
#include "online/access_db.h"

#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layers.h"
#include "online/answer_intake.h"
#include "online/db_answer.h"
#include "online/db_commands.h"
#include "online/db_request.h"
#include "online/device_secret.h"
#include "online/network_request.h"
#include "online/online_state.h"
#include "online/ranking_flag.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

// Two calls with the very same record within this span are one call.
constexpr double kRepeatWindow = 250;

bool registered() { return G.registration.number() == 1; }

// Runs just before a request goes out. The ranking flag is touched for registered players only.
void sendTimeEffects(int position) {
  if (position == dbPosition("restoreDeviceRecord")) {
    G.agreeToTerms = "yes";
    saveGame();
    pauseGame("Restoring Game...");
  } else if (position == dbPosition("updateMainGameVariables")) {
    if (registered()) setRankingFlag("preparingforbusy", "updateMainGameVariables");
  } else if (position == dbPosition("rankPlayersAndGetRange") || position == dbPosition("getTopPlayerFromCronRank")) {
    if (registered()) setRankingFlag("busy", std::string(dbCommandAt(position).name));
  }
}

}  // namespace

DBParamsRef dbParams(std::string command, std::function<void()> onComplete) {
  return std::make_shared<const DBParams>(DBParams{std::move(command), std::move(onComplete)});
}

void sendCommandAfter(double ms, const std::string& command) {
  // The record is made when the step runs, not when it is queued, so the repeat guard sees a new
  // one.
  go2(Step(ms, "accessDB " + command, [command] { accessDB(dbParams(command)); }));
}

void accessDB(const DBParamsRef& params) {
  if (!params) return;
  const double now = rt::app().loop().now();
  // Both conditions must hold: the same record sent at 1000 ms is dropped at 1250 and accepted at
  // 1251. A dropped call leaves the stored time alone, so the window counts from the last accepted
  // call. Holding the record in lastParams also keeps its address from being reused by a new one.
  if (onlineState.lastTimeAccessedDatabase && now - *onlineState.lastTimeAccessedDatabase <= kRepeatWindow &&
      onlineState.lastParams.get() == params.get()) {
    return;
  }
  onlineState.lastTimeAccessedDatabase = now;
  onlineState.lastParams = params;
  zprint('D', "Access DB Command:", params->command);
  rt::trace("accessDB", params->command);

  const auto position = findDBCommand(params->command);
  if (!position) {
    zprint('D', "command given to accessDB could not be found");
    return;
  }
  // Commands marked needsRecord select by the player's id, which "0" cannot match to a row.
  if (dbCommandAt(*position).needsRecord && G.DB_id.text() == "0") {
    zprint('D', "QUERY ERROR - no DB_id, queryNumber=", *position, " G.DB_id=", G.DB_id.text());
    return;
  }
  // Built before the send-time effects: the effects change nothing a statement reads, and a
  // command that cannot be built must have none.
  const auto request = buildDBRequest(*position, params->inputs);
  if (!request) return;
  sendTimeEffects(*position);
  // One slot per command: a newer request replaces the function of an older one still under way,
  // even with an empty one. onReply travels in the closures instead.
  onlineState.afterAccessingDBgoHere[*position] = params->onComplete;
  if (*position == dbPosition("redeemTransferCode")) {
    onlineState.transferCode.clear();  // the code proves the player's game: it is kept nowhere and never logged
  } else {
    zprint('D', "statement: ", request->text);
    zprint('D', "query: ", request->query);
  }
  zprint('D', "checksum: ", request->checksum);

  const int p = *position;
  auto reply = params->onReply;
  const bool post = request->goesByPost();
  // Captures copies, because the headers and the answer can arrive after accessDB has returned and
  // its locals are gone.
  auto sendWith = [p, reply, post, request = *request](DatabaseHeaders headers) {
    networkRequest({
        .url = post ? request.postUrl() : request.url(),
        .headers = std::move(headers),
        .formBody = post ? std::optional<std::string>(request.query) : std::nullopt,
        .maxBodyBytes = answerLimit(p),
        .listener =
            [p, reply, server = request.server](const NetworkEvent& event) {
              // An error event passes empty text, which is not a JSON object: no branch runs, but
              // completion does.
              takeDBAnswer(p, event.isError ? "" : event.response, server, reply);
            },
        .onError =
            [p, reply, server = request.server] {
              go2(Step(20, "answer without connection", [p, reply, server] {
                handleDBAnswer(p, " ", server);
                if (reply) reply(false);
              }));
              showNoInternetNotice();
            },
    });
  };
  if (request->toDatabase) {
    withDatabaseRequestHeaders(request->server, std::move(sendWith));
  } else {
    sendWith({});
  }
}

}  // namespace tessaly
