#include "server/statement_forms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "online/db_commands.h"
#include "server/sql_literal.h"

namespace tessaly::server {

namespace {

struct ShapePart {
  std::string_view condition;  // empty outside [cond:…]
  std::string_view text;
};

// A shape cut at its optional parts. The shapes are ours: a malformed one stops the server at
// once rather than accepting something nobody meant.
std::vector<ShapePart> cutAtOptionalParts(std::string_view shape) {
  std::vector<ShapePart> parts;
  std::size_t from = 0;
  while (from < shape.size()) {
    const std::size_t open = shape.find('[', from);
    if (open == std::string_view::npos) {
      parts.push_back({{}, shape.substr(from)});
      break;
    }
    const std::size_t colon = shape.find(':', open), close = shape.find(']', open);
    if (colon == std::string_view::npos || close == std::string_view::npos || colon > close) {
      std::fprintf(stderr, "tessaly-server: malformed shape: %.*s\n", static_cast<int>(shape.size()), shape.data());
      std::abort();
    }
    if (open > from) parts.push_back({{}, shape.substr(from, open - from)});
    parts.push_back({shape.substr(open + 1, colon - open - 1), shape.substr(colon + 1, close - colon - 1)});
    from = close + 1;
  }
  return parts;
}

void appendPieces(std::string_view text, std::vector<FormPiece>& pieces) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) std::abort();
      std::string_view name = text.substr(i + 1, close - i - 1);
      const bool count = name.starts_with('#');
      if (count) name.remove_prefix(1);
      pieces.push_back({count ? FormPiece::Kind::Count : FormPiece::Kind::Value, std::string(name)});
      i = close;
    } else {
      if (pieces.empty() || pieces.back().kind != FormPiece::Kind::Text) pieces.push_back({});
      pieces.back().text += text[i];
    }
  }
}

// Inserts the client sends again when their answer was lost (the verse reports wait on the
// device until acknowledged): a row the table already holds under its unique key is kept as it
// is, and the insert still succeeds, so the device stops sending it.
struct RepeatedInsert {
  std::string_view start;  // how the statement begins
  std::string_view key;    // the columns of the table's unique key
};
constexpr RepeatedInsert kRepeatedInserts[] = {{"INSERT INTO verse_progress ", "deviceID, progress"}};

// Reads that the text alone would open to anyone who names the value: they count only the rows
// made by the devices whose players rows carry the same Game Center id and hold the secret hash
// bound last ("" for the rows without a secret). A Game Center id is not proven by the caller,
// so one caller's id never adds up another caller's purchases.
struct CallerScopedRead {
  std::string_view statement;  // the whole statement as the form prepares it
  std::string_view scope;      // what bounds it to the caller
};
constexpr CallerScopedRead kCallerScopedReads[] = {
    {"SELECT SUM(amount) AS `sum(amount)` FROM purchases WHERE iOSplayerID=?",
     " AND deviceID IN (SELECT p.deviceID FROM players p LEFT JOIN player_secrets s ON s.id = p.id "
     "WHERE p.iOSplayerID = purchases.iOSplayerID AND COALESCE(s.secretHash, '') = ?)"}};

// The statement as each database takes it (alike but for the repeated inserts), bound to the
// caller where it must be.
void addDialects(StatementForm& form, std::string part) {
  for (const CallerScopedRead& scoped : kCallerScopedReads) {
    if (part != scoped.statement) continue;
    part += scoped.scope;
    form.scopedToCaller = true;
  }
  std::string sqlite = part;
  // SQLite keeps the server's ranking in a file of its own, attached as `ranking`
  // (sqlite_database.h).
  for (std::size_t at = sqlite.find("sortedplayers_cron"); at != std::string::npos;
       at = sqlite.find("sortedplayers_cron", at + 26)) {
    sqlite.insert(at, "ranking.");
  }
  for (const RepeatedInsert& repeated : kRepeatedInserts) {
    if (!part.starts_with(repeated.start)) continue;
    // A key column set to itself: the row stays as it is and the answer counts it as the first
    // one did; only a duplicate of the key is passed over, any other error (a value too long)
    // still fails the statement.
    const std::string column(repeated.key.substr(0, repeated.key.find(',')));
    const std::string keep = " " + column + " = " + column;
    part += " ON DUPLICATE KEY UPDATE" + keep;
    sqlite += " ON CONFLICT (" + std::string(repeated.key) + ") DO UPDATE SET" + keep;
  }
  form.sql.push_back(std::move(part));
  form.sqliteSql.push_back(std::move(sqlite));
}

// The statements to prepare: the pieces with a "?" for every value, cut at each ";".
void prepareSql(StatementForm& form) {
  std::string all;
  for (const FormPiece& p : form.pieces) all += p.kind == FormPiece::Kind::Text ? p.text : "?";
  std::size_t from = 0;
  while (from <= all.size()) {
    std::size_t end = all.find(';', from);
    if (end == std::string::npos) end = all.size();
    std::string part = all.substr(from, end - from);
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    if (!part.empty()) {
      addDialects(form, std::move(part));
      const std::string& prepared = form.sql.back();
      form.parameterCounts.push_back(static_cast<std::size_t>(std::count(prepared.begin(), prepared.end(), '?')));
    }
    from = end + 1;
  }
}

ValueRole roleOf(const std::string& name, std::string_view before, std::string_view statementStart) {
  if (before.ends_with("sortedplayers WHERE id=") || before.ends_with("sortedplayers_cron WHERE id=")) {
    return ValueRole::RankOfPlayer;
  }
  if (before.ends_with(" WHERE id=")) return ValueRole::PlayerById;
  if (before.ends_with(" WHERE deviceID=")) return ValueRole::DeviceLookup;
  if (before.ends_with(" WHERE iOSplayerID=")) return ValueRole::GameCenterLookup;
  if (before.ends_with("CASE WHEN p.deviceID = ")) return ValueRole::DeviceEcho;
  if (name == "G.deviceID") return ValueRole::DeviceWrite;
  if (name == "G.iOSplayerID" && statementStart.starts_with("INSERT INTO purchases ")) {
    return ValueRole::PurchaseGameCenter;
  }
  return ValueRole::Plain;
}

void assignRoles(StatementForm& form) {
  std::string_view before;
  for (const FormPiece& p : form.pieces) {
    if (p.kind == FormPiece::Kind::Text) {
      before = p.text;
    } else {
      form.roles.push_back(p.kind == FormPiece::Kind::Value ? roleOf(p.text, before, form.pieces.front().text)
                                                            : ValueRole::Plain);
      before = {};
    }
  }
}

std::vector<StatementForm> makeForms() {
  std::vector<StatementForm> forms;
  for (const DBCommand& command : kDBCommands) {
    if (command.shape.empty()) continue;
    const std::vector<ShapePart> parts = cutAtOptionalParts(command.shape);
    std::size_t optional = 0;
    for (const ShapePart& p : parts) optional += !p.condition.empty();
    for (std::uint32_t choice = 0; choice < (1u << optional); ++choice) {
      StatementForm form;
      form.position = command.position;
      form.command = command.name;
      std::size_t k = 0;
      for (const ShapePart& p : parts) {
        if (!p.condition.empty() && !(choice & (1u << k++))) continue;
        if (!p.condition.empty()) form.conditions.push_back(p.condition);
        appendPieces(p.text, form.pieces);
      }
      prepareSql(form);
      assignRoles(form);
      forms.push_back(std::move(form));
    }
  }
  return forms;
}

std::optional<std::int64_t> readCount(std::string_view text, std::size_t& pos) {
  std::size_t end = pos;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - pos < 10) ++end;
  const std::string_view digits = text.substr(pos, end - pos);
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  const std::int64_t n = std::strtoll(std::string(digits).c_str(), nullptr, 10);
  if (n > kMaxRowLimit) return std::nullopt;
  pos = end;
  return n;
}

// Whether the text is exactly the form, collecting its values; `reached` tells how far it
// followed the form, for the log.
bool follow(const StatementForm& form, std::string_view text, std::vector<BoundValue>& values, std::size_t& reached) {
  std::size_t pos = 0;
  for (const FormPiece& piece : form.pieces) {
    if (piece.kind == FormPiece::Kind::Text) {
      std::size_t same = 0;
      while (same < piece.text.size() && pos + same < text.size() && text[pos + same] == piece.text[same]) ++same;
      if (same < piece.text.size()) {
        reached = pos + same;
        return false;
      }
      pos += same;
    } else if (piece.kind == FormPiece::Kind::Value) {
      auto value = readClientLiteral(text, pos);
      if (!value) return reached = pos, false;
      values.emplace_back(std::move(*value));
    } else {
      const auto count = readCount(text, pos);
      if (!count) return reached = pos, false;
      values.emplace_back(*count);
    }
  }
  reached = pos;
  return pos == text.size();
}

}  // namespace

const std::vector<StatementForm>& statementForms() {
  static const std::vector<StatementForm> forms = makeForms();
  return forms;
}

std::optional<RecognisedStatement> recogniseStatement(std::string_view text, std::string& why) {
  if (!isWellFormedUtf8(text)) {
    why = "not well-formed UTF-8";
    return std::nullopt;
  }
  std::size_t furthest = 0;
  const StatementForm* closest = nullptr;
  for (const StatementForm& form : statementForms()) {
    RecognisedStatement found{&form, {}};
    std::size_t reached = 0;
    if (follow(form, text, found.values, reached)) return found;
    if (reached >= furthest) {
      furthest = reached;
      closest = &form;
    }
  }
  why = "no statement of the game";
  if (closest && furthest > 0) {
    why += " (closest: " + std::string(closest->command) + ", differs at byte " + std::to_string(furthest) + ")";
  }
  return std::nullopt;
}

}  // namespace tessaly::server
