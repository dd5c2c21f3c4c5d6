#include "server/transfer_codes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>

#include <array>
#include <ctime>
#include <stdexcept>

namespace tessaly::server {

namespace {

using nlohmann::json;

// Crockford's base32: no I, L, O or U, so nothing reads as another character.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

json failed(const char* error) { return {{"success", false}, {"error", error}}; }

std::string callerHash(const DeviceCredentials& who) { return who.secret.empty() ? "" : secretHash(who.secret); }

json movedAnswer(const std::string& id) {
  return {{"success", true}, {"result", json::array({json::array({"id"}), json::array({id})})}};
}

}  // namespace

std::int64_t systemSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string normalTransferCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'I' || c == 'L') c = '1';
    if (c == 'O') c = '0';
    if (kAlphabet.find(c) == std::string_view::npos || code.size() == kTransferCodeLength) return {};
    code += c;
  }
  return code.size() == kTransferCodeLength ? code : std::string();
}

std::string newTransferCode() {
  std::array<unsigned char, kTransferCodeLength> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) throw std::runtime_error("no random bytes from the kernel");
    filled += static_cast<std::size_t>(got);
  }
  std::string code;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 4 == 0) code += '-';
    code += kAlphabet[bytes[i] % kAlphabet.size()];  // 256 is a multiple of 32: every character alike
  }
  return code;
}

std::string TransferCodes::keyed(std::string_view text) const {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), pepper_.data(), static_cast<int>(pepper_.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data(), &length);
  return hex(digest.data(), length);
}

json TransferCodes::create(Connection& db, const std::string& id, const DeviceCredentials& who) const {
  const std::string hash = callerHash(who);
  const ResultRows owner = db.run("SELECT secretHash FROM player_secrets WHERE id = ?", {id});
  // A row without a secret has nothing to take away from its old device, so it moves by code
  // no more than it is open.
  if (hash.empty() || owner.rows.empty() || !owner.rows[0][0] || !sameHash(*owner.rows[0][0], hash)) {
    return failed("device secret required");
  }
  const std::int64_t now = clock_();
  std::string code, selector;
  for (int tries = 0;; ++tries) {
    code = newTransferCode();
    selector = keyed(normalTransferCode(code).substr(0, kSelectorLength));
    if (db.run("SELECT id FROM transfer_codes WHERE selectorHash = ? AND id <> ?", {selector, id}).rows.empty()) break;
    if (tries == 8) return failed("no transfer code could be made");
  }
  const std::int64_t expires = now + kTransferCodeSeconds;
  db.begin();
  try {
    db.run("DELETE FROM transfer_codes WHERE id = ? OR expiresAt <= ?", {id, now});
    db.run("INSERT INTO transfer_codes (id, selectorHash, codeHash, expiresAt, failures) VALUES (?, ?, ?, ?, 0)",
           {id, selector, keyed(normalTransferCode(code)), expires});
    db.commit();
  } catch (...) {
    db.rollback();
    throw;
  }
  return {{"success", true},
          {"result",
           json::array({json::array({"transferCode", "expiresAt"}), json::array({code, std::to_string(expires)})})}};
}

bool TransferCodes::addressMayTry(Connection& db, const std::string& caller, std::int64_t now) const {
  const ResultRows found = db.run("SELECT failures FROM transfer_attempts WHERE address = ? AND windowStart > ?",
                                  {caller, now - kAddressWindowSeconds});
  return found.rows.empty() || !found.rows[0][0] || std::stoll(*found.rows[0][0]) < kAddressFailures;
}

void TransferCodes::countAddressFailure(Connection& db, const std::string& caller, std::int64_t now) const {
  const ResultRows counted =
      db.run("UPDATE transfer_attempts SET failures = failures + 1 WHERE address = ? AND windowStart > ?",
             {caller, now - kAddressWindowSeconds});
  if (counted.changed > 0) return;
  // A window that has run out counts for nothing: its rows go, this address's among them, so the
  // table holds only the addresses that failed within the last window.
  db.run("DELETE FROM transfer_attempts WHERE windowStart <= ? OR address = ?", {now - kAddressWindowSeconds, caller});
  db.run("INSERT INTO transfer_attempts (address, windowStart, failures) VALUES (?, ?, 1)", {caller, now});
}

json TransferCodes::redeem(Connection& db, const std::string& typed, const std::string& device,
                           const DeviceCredentials& who, const std::string& caller) const {
  const std::string hash = callerHash(who);
  // The new device's own secret opens the row from now on: it must hold one for its device id.
  if (hash.empty() || db.run("SELECT p.id FROM players p JOIN player_secrets s ON s.id = p.id "
                             "WHERE p.deviceID = ? AND s.secretHash = ?",
                             {device, hash})
                          .rows.empty()) {
    return failed("device secret required");
  }
  const std::int64_t now = clock_();
  if (!addressMayTry(db, caller, now)) return failed(kTooManyTries);
  const std::string code = normalTransferCode(typed);
  const ResultRows found =
      code.empty() ? ResultRows{}
                   : db.run("SELECT id, codeHash, expiresAt, movedTo FROM transfer_codes WHERE selectorHash = ?",
                            {keyed(code.substr(0, kSelectorLength))});
  if (found.rows.empty()) {
    countAddressFailure(db, caller, now);
    return failed(kWrongCode);
  }
  const std::string id = found.rows[0][0].value_or("");
  const std::string codeHash = found.rows[0][1].value_or("");
  if (!sameHash(codeHash, keyed(code))) {
    // The code was found by its selector: this guess counts against it, and enough of them void it.
    db.run("UPDATE transfer_codes SET failures = failures + 1 WHERE id = ?", {id});
    db.run("DELETE FROM transfer_codes WHERE id = ? AND failures >= ?", {id, std::int64_t{kCodeFailures}});
    countAddressFailure(db, caller, now);
    return failed(kWrongCode);
  }
  if (std::stoll(found.rows[0][2].value_or("0")) <= now) {
    db.run("DELETE FROM transfer_codes WHERE id = ?", {id});
    return failed(kExpiredCode);
  }
  if (const Cell movedTo = found.rows[0][3]) {
    // Used: the device it moved the row to hears the same answer again (its first was lost on the
    // way) and nothing more happens; for anyone else it is no code.
    const bool again =
        *movedTo == device &&
        !db.run("SELECT id FROM player_secrets WHERE id = ? AND secretHash = ?", {id, hash}).rows.empty();
    return again ? movedAnswer(id) : failed(kWrongCode);
  }
  db.begin();
  try {
    // Whoever marks the code used moves the row: a second use of the same code moves nothing.
    if (db.run("UPDATE transfer_codes SET movedTo = ? WHERE id = ? AND codeHash = ? AND movedTo IS NULL",
               {device, id, codeHash})
            .changed != 1) {
      db.rollback();
      return failed(kWrongCode);
    }
    json answer = move(db, id, device, hash);
    db.commit();
    return answer;
  } catch (...) {
    db.rollback();
    throw;
  }
}

json TransferCodes::move(Connection& db, const std::string& id, const std::string& device,
                         const std::string& hash) const {
  const ResultRows row = db.run(
      "SELECT p.deviceID, s.secretHash FROM players p LEFT JOIN player_secrets s ON s.id = p.id WHERE p.id = ?", {id});
  if (row.rows.empty()) return failed(kWrongCode);
  const std::string oldDevice = row.rows[0][0].value_or("");
  const Cell oldHash = row.rows[0][1];
  if (oldDevice != device) {
    // The new device's own rows step aside (they stay readable by id with its secret), so its
    // device id finds the moved game alone; what the old device made follows the game.
    db.run("UPDATE players SET deviceID = '' WHERE deviceID = ? AND id <> ?", {device, id});
    db.run("UPDATE players SET deviceID = ? WHERE id = ?", {device, id});
    for (const char* table : {"purchases", "sessions", "lives_for_gold", "reports"}) {
      db.run(std::string("UPDATE ") + table + " SET deviceID = ? WHERE deviceID = ?", {device, oldDevice});
    }
    // A verse both devices reported stays once, under the new device.
    db.run(std::string(db.dialect() == Dialect::Sqlite ? "UPDATE OR IGNORE" : "UPDATE IGNORE") +
               " verse_progress SET deviceID = ? WHERE deviceID = ?",
           {device, oldDevice});
  }
  db.run("DELETE FROM player_secrets WHERE id = ?", {id});
  db.run("INSERT INTO player_secrets (id, secretHash, confirmed) VALUES (?, ?, 1)", {id, hash});
  if (oldHash && !sameHash(*oldHash, hash)) {
    db.run("DELETE FROM moved_secrets WHERE secretHash = ?", {*oldHash});
    db.run("INSERT INTO moved_secrets (secretHash, movedAt) VALUES (?, ?)", {*oldHash, clock_()});
  }
  return movedAnswer(id);
}

bool TransferCodes::movedAway(Connection& db, const DeviceCredentials& who) const {
  if (who.secret.empty()) return false;
  return !db.run("SELECT movedAt FROM moved_secrets WHERE secretHash = ?", {secretHash(who.secret)}).rows.empty();
}

}  // namespace tessaly::server
