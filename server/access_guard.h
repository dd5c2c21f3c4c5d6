#pragma once
// Who may run a statement. A row of players that holds a device secret (player_secrets) is
// read and written only by a request that presents that secret: by its id, and by its device
// id (which also names the device's purchases, sessions and progress). Rows from before the
// secrets — unclaimed — stay open to the old protocol until their device claims them: the first
// getDB_id or createRecord of the new protocol that names the device id is answered with a
// fresh secret. Until that secret is first presented the claim is pending, and a request of the
// new protocol without a secret may claim again (so an answer lost on the way locks nobody
// out); from then on it is confirmed. A device id that has no row yet is written by nobody but
// its own registration, so nobody moves a row onto it or leaves progress there for it to find.
// A Game Center id proves nothing (the server cannot check it): purchases are summed by it only
// among the caller's own devices, and kept under it only by a device whose row carries it.
// Ranking reads stay public.
#include <optional>
#include <string>
#include <vector>

#include "server/database.h"
#include "server/device_secret.h"

namespace tessaly::server {

struct AccessDecision {
  bool allowed = true;
  std::string refusal;               // why not, for the log
  std::optional<std::string> claim;  // the device id whose rows get a new secret once the statement ran
  std::optional<std::string> adopt;  // createRecord by the device's owner: its new row takes the owner's secret
  bool confirm = false;              // a pending secret was presented: it becomes confirmed
  bool hideOthersEmail =
      false;  // findIDfromIOSplayerID: e-mails only of the caller's own rows, ids of the rows it opens
};

// "", "none" and "0" are the game's marks of a value not known yet: they identify nobody.
bool namesNobody(const std::string& value);

class AccessGuard {
 public:
  // `unclaimedRowsOpen`: rows without a secret answer requests without one (the migration).
  explicit AccessGuard(bool unclaimedRowsOpen) : unclaimedRowsOpen_(unclaimedRowsOpen) {}

  // Checks the statement; a value that must match nothing is replaced by Null.
  AccessDecision check(Connection& db, const StatementForm& form, std::vector<BoundValue>& values,
                       const DeviceCredentials& who) const;
  // After the statement ran: the claim or adoption the decision asked for; the secret to hand
  // out, when one was issued.
  std::optional<std::string> settle(Connection& db, const AccessDecision& decision, const DeviceCredentials& who) const;
  // findIDfromIOSplayerID: the e-mail of every row the caller holds no secret of is left out,
  // and the id of every row it may not open.
  void hideOthersEmail(Connection& db, ResultRows& rows, const DeviceCredentials& who) const;

 private:
  // Whether a statement may write a device id that no row has yet.
  bool mayNameNewDevice(const StatementForm& form, bool namesRowById) const;
  // The secret hash that bounds what the caller reads or writes under a Game Center id: its
  // own, when a row holding its secret carries the id; "" (the rows without a secret) when only
  // such rows do and they are open; none when no row the caller may open carries it. With
  // `device`, only that device's rows count.
  std::optional<std::string> gameCenterScope(Connection& db, const std::string& gameCenterId, const std::string& hash,
                                             AccessDecision& d, const std::optional<std::string>& device = {}) const;

  bool unclaimedRowsOpen_;
};

}  // namespace tessaly::server
