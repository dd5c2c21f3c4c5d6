/*
 * Decides from the hash of the caller's device secret which player rows a statement may touch.
 * secretsOf reads the rows behind a value and standingAmong sums them up for the decisions. check
 * comes before the statement: it writes nothing to the database but may replace or append bound
 * values, so the statement must run with the vector it leaves. settle comes after and stores what
 * the decision asked for, since a new row exists only then; hideOthersEmail edits the rows a
 * lookup returned.
 */
#include "server/access_guard.h"

#include <algorithm>

#include "online/db_commands.h"

namespace tessaly::server {

namespace {

struct RowSecret {
  std::string id;
  Cell hash;  // none: unclaimed
  bool confirmed = false;
};

// The left join keeps players without a secret, with no hash and confirmed false, so an empty
// result means no such player. The condition goes into the SQL as text: callers pass fixed text
// and bind outside values.
std::vector<RowSecret> secretsOf(Connection& db, const char* where, const std::vector<BoundValue>& values) {
  const ResultRows found = db.run(std::string("SELECT p.id, s.secretHash, s.confirmed FROM players p "
                                              "LEFT JOIN player_secrets s ON s.id = p.id WHERE ") +
                                      where,
                                  values);
  std::vector<RowSecret> out;
  for (const auto& row : found.rows) out.push_back({row[0].value_or(""), row[1], row[2] == Cell("1")});
  return out;
}

// What the caller's secret (its hash; empty for none) makes of a set of rows.
struct Standing {
  bool anyClaimed = false, anyConfirmed = false, anyUnclaimed = false, mine = false, minePending = false;
};

// Flags can be mixed, because one device id may have several rows: an unclaimed one beside a
// pending one with the caller's hash sets all but anyConfirmed. No rows leave every flag false.
Standing standingAmong(const std::vector<RowSecret>& rows, const std::string& hash) {
  Standing s;
  for (const RowSecret& r : rows) {
    if (!r.hash) {
      s.anyUnclaimed = true;
      continue;
    }
    s.anyClaimed = true;
    s.anyConfirmed |= r.confirmed;
    if (!hash.empty() && sameHash(*r.hash, hash)) {
      s.mine = true;
      s.minePending |= !r.confirmed;
    }
  }
  return s;
}

AccessDecision refused(std::string why) {
  AccessDecision d;
  d.allowed = false;
  d.refusal = std::move(why);
  return d;
}

}  // namespace

bool namesNobody(const std::string& value) { return value.empty() || value == "none" || value == "0"; }

AccessDecision AccessGuard::check(Connection& db, const StatementForm& form, std::vector<BoundValue>& values,
                                  const DeviceCredentials& who) const {
  AccessDecision d;
  const std::string hash = who.secret.empty() ? "" : secretHash(who.secret);
  const bool claimingCommand = form.position == dbPosition("getDB_id") || form.position == dbPosition("createRecord");
  d.hideOthersEmail = form.position == dbPosition("findIDfromIOSplayerID");
  // The row named by id first: a claimed row may take no device id but its owner's.
  bool namesRowById = false, ownClaimedRow = false;
  // Runs to its end before any device id is looked at, so ownClaimedRow holds whatever the order
  // of the parameters. An id that finds no row passes here.
  for (std::size_t i = 0; i < values.size() && i < form.roles.size(); ++i) {
    const auto* value = std::get_if<std::string>(&values[i]);
    if (!value || form.roles[i] != ValueRole::PlayerById) continue;
    namesRowById = true;
    const std::vector<RowSecret> rows = secretsOf(db, "p.id = ?", {*value});
    const Standing s = standingAmong(rows, hash);
    if (s.mine) {
      d.confirm |= s.minePending;
      ownClaimedRow = true;
    } else if (s.anyClaimed) {
      return refused("the row's device secret is missing or wrong");
    } else if (!rows.empty() && !unclaimedRowsOpen_) {
      return refused("the row has no device secret yet");
    }
  }
  std::optional<std::string> device;  // the device id the statement writes, once checked
  // Bounded by the roles as well, because the Game Center case appends to values and what it
  // appends has no role. Appending can also move the storage, so value must not be used after it.
  for (std::size_t i = 0; i < values.size() && i < form.roles.size(); ++i) {
    const auto* value = std::get_if<std::string>(&values[i]);
    if (!value) continue;
    switch (form.roles[i]) {
      case ValueRole::Plain:
      case ValueRole::RankOfPlayer:
      case ValueRole::PlayerById: break;
      case ValueRole::GameCenterLookup:
        if (namesNobody(*value)) {
          values[i] = Null{};
          if (form.scopedToCaller) values.emplace_back(Null{});
        } else if (form.scopedToCaller) {
          const auto scope = gameCenterScope(db, *value, hash, d);
          if (!scope) return refused("a Game Center id no row of the caller carries");
          values.emplace_back(*scope);
        }
        break;
      case ValueRole::PurchaseGameCenter:
        if (namesNobody(*value)) break;
        // device is set only by a DeviceWrite earlier in the roles; without one, a purchase that
        // names a Game Center id is refused.
        if (!device || !gameCenterScope(db, *value, hash, d, device)) {
          return refused("a purchase under a Game Center id no row of its device carries");
        }
        break;
      case ValueRole::DeviceLookup:
      case ValueRole::DeviceWrite:
      case ValueRole::DeviceEcho: {
        if (namesNobody(*value)) {
          if (form.roles[i] != ValueRole::DeviceWrite) values[i] = Null{};
          break;
        }
        const std::vector<RowSecret> rows = secretsOf(db, "p.deviceID = ?", {*value});
        const Standing s = standingAmong(rows, hash);
        // No rows count as open whatever the setting; unclaimed rows are open only during the
        // migration, and a single claimed row closes the device id.
        const bool open = !s.anyClaimed && (unclaimedRowsOpen_ || rows.empty());
        if (form.roles[i] == ValueRole::DeviceEcho) {
          if (!s.mine && !open) values[i] = Null{};
          break;
        }
        if (form.roles[i] == ValueRole::DeviceWrite) device = *value;
        // The order of these cases matters. Holding the secret of one of the rows is enough;
        // failing that, a caller who named its own claimed row by id is refused even a device id
        // with no rows, before the claim and open cases could let it through.
        if (s.mine) {
          d.confirm |= s.minePending;
          if (form.position == dbPosition("createRecord")) d.adopt = *value;
        } else if (ownClaimedRow) {
          return refused("a device id the caller holds no claim of written into a claimed row");
        } else if (claimingCommand && who.speaksSecrets && !s.anyConfirmed) {
          d.claim = *value;
        } else if (!open) {
          return refused(s.anyClaimed ? "the device's secret is missing or wrong" : "the device has no secret yet");
        } else if (rows.empty() && form.roles[i] == ValueRole::DeviceWrite && !mayNameNewDevice(form, namesRowById)) {
          return refused("a write for a device that has no row yet");
        }
        break;
      }
    }
  }
  return d;
}

bool AccessGuard::mayNameNewDevice(const StatementForm& form, bool namesRowById) const {
  // An older client registering, while the migration is open; or a row without a secret that
  // moves to the device restoring it (the older clients' restore on a new device).
  if (form.position == dbPosition("createRecord")) return unclaimedRowsOpen_;
  // A row found by id is by now an unclaimed one while such rows are open: the first pass refused
  // the rest, and check refuses the caller's own claimed row before it asks here.
  return namesRowById;
}

std::optional<std::string> AccessGuard::gameCenterScope(Connection& db, const std::string& gameCenterId,
                                                        const std::string& hash, AccessDecision& d,
                                                        const std::optional<std::string>& device) const {
  const std::vector<RowSecret> rows =
      device ? secretsOf(db, "p.iOSplayerID = ? AND p.deviceID = ?", {gameCenterId, *device})
             : secretsOf(db, "p.iOSplayerID = ?", {gameCenterId});
  const Standing s = standingAmong(rows, hash);
  if (s.mine) {
    d.confirm |= s.minePending;
    return hash;
  }
  // The empty string is still a value, so check goes on with it; only nullopt makes it refuse.
  if (s.anyUnclaimed && unclaimedRowsOpen_) return std::string();
  return std::nullopt;
}

std::optional<std::string> AccessGuard::settle(Connection& db, const AccessDecision& decision,
                                               const DeviceCredentials& who) const {
  const std::string hash = who.secret.empty() ? "" : secretHash(who.secret);
  if (decision.confirm)
    db.run("UPDATE player_secrets SET confirmed = 1 WHERE secretHash = ? AND confirmed = 0", {hash});
  // Fills only rows without a secret, so one already stored stays. It goes in as confirmed because
  // the caller has just presented it.
  if (decision.adopt) {
    db.run(
        "INSERT INTO player_secrets (id, secretHash, confirmed) SELECT p.id, ?, 1 FROM players p "
        "LEFT JOIN player_secrets s ON s.id = p.id WHERE p.deviceID = ? AND s.id IS NULL",
        {hash, *decision.adopt});
  }
  if (!decision.claim) return std::nullopt;
  const std::string secret = newDeviceSecret();
  db.begin();
  try {
    std::vector<std::string> ids;
    // Read after the statement, so a row it has just created is included. The device's unconfirmed
    // rows all get the same new secret, stored only as its hash; confirmed ones keep theirs.
    for (const RowSecret& r : secretsOf(db, "p.deviceID = ?", {*decision.claim})) {
      if (!r.confirmed) ids.push_back(r.id);
    }
    for (const std::string& id : ids) {
      db.run("DELETE FROM player_secrets WHERE id = ? AND confirmed = 0", {id});
      db.run("INSERT INTO player_secrets (id, secretHash, confirmed) VALUES (?, ?, 0)", {id, secretHash(secret)});
    }
    db.commit();
    if (ids.empty()) return std::nullopt;
  } catch (...) {
    db.rollback();
    throw;
  }
  return secret;
}

void AccessGuard::hideOthersEmail(Connection& db, ResultRows& rows, const DeviceCredentials& who) const {
  const auto idColumn = std::find(rows.columns.begin(), rows.columns.end(), "id");
  const auto emailColumn = std::find(rows.columns.begin(), rows.columns.end(), "email");
  if (idColumn == rows.columns.end() || emailColumn == rows.columns.end()) return;
  const std::string hash = who.secret.empty() ? "" : secretHash(who.secret);
  for (auto& row : rows.rows) {
    Cell& id = row[static_cast<std::size_t>(idColumn - rows.columns.begin())];
    // Worked out before the id is cleared below. The caller's own row keeps both cells, an
    // unclaimed row during the migration loses only the e-mail, and a row claimed with another
    // secret loses both. A null id gives an empty standing, so its e-mail goes too.
    const Standing s = id ? standingAmong(secretsOf(db, "p.id = ?", {*id}), hash) : Standing{};
    if (!s.mine) row[static_cast<std::size_t>(emailColumn - rows.columns.begin())].reset();
    // A row the caller cannot open is no game it could restore: it learns that the player has
    // a game elsewhere (a row with no id), not which record it is.
    if (!s.mine && (s.anyClaimed || !unclaimedRowsOpen_)) id.reset();
  }
}

}  // namespace tessaly::server
