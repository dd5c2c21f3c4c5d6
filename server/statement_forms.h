#pragma once
// The statements the server accepts: every command of the shared command table
// (src/online/db_commands.h) with every choice of its optional parts is one form. A form is
// what the text must look like, mark by mark, and the statements the server prepares for it,
// made from the same shape with each value replaced by a parameter. So the server runs the
// client's statement without ever running its text, and the two cannot drift apart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/schema.h"

namespace tessaly::server {

// A value bound to a prepared statement; Null stands for a value that names nobody.
struct Null {
  bool operator==(const Null&) const = default;
};
using BoundValue = std::variant<std::string, std::int64_t, Null>;

// A row limit above this is no statement of the game; the ranking reads take a few dozen.
inline constexpr std::int64_t kMaxRowLimit = 1000;

struct FormPiece {
  enum class Kind { Text, Value, Count };
  Kind kind = Kind::Text;
  std::string text;  // Text: the exact characters; Value and Count: the mark's name
};

// What a value does in its statement, read from the text before it. The access rules of the
// device secret (access_guard.h) hang on these.
enum class ValueRole {
  Plain,
  PlayerById,          // WHERE id= of a players row: the row's secret is needed
  RankOfPlayer,        // the rank lookup inside a ranking read: public
  DeviceLookup,        // WHERE deviceID=: the device's secret is needed; "" or "none" finds nothing
  DeviceWrite,         // a device id written into a row: the device's secret is needed
  DeviceEcho,          // the ranking reads' "is this row mine": only an owned device id matches
  GameCenterLookup,    // WHERE iOSplayerID=: "" or "none" finds nothing; a read scoped to the caller
                       // needs a row the caller opens that carries it
  PurchaseGameCenter,  // the Game Center id a purchase is kept under: one a row of the purchase's device carries
};

struct StatementForm {
  int position = 0;
  std::string_view command;
  std::vector<std::string_view> conditions;  // the optional parts present in this form
  std::vector<FormPiece> pieces;
  std::vector<ValueRole> roles;              // one per value, in the order of the text
  std::vector<std::string> sql;              // one or more statements, each value a "?" (MariaDB's text)
  std::vector<std::string> sqliteSql;        // the same as SQLite takes them
  std::vector<std::size_t> parameterCounts;  // how many of the values each statement takes
  // The last statement reads only what the caller's own rows made: it takes one value more than
  // the text holds, the secret hash those rows have (access_guard.h supplies it).
  bool scopedToCaller = false;

  const std::vector<std::string>& sqlFor(Dialect dialect) const { return dialect == Dialect::Sqlite ? sqliteSql : sql; }
};

struct RecognisedStatement {
  const StatementForm* form = nullptr;
  std::vector<BoundValue> values;  // in the order of the text, split among `sql` by `parameterCounts`
};

const std::vector<StatementForm>& statementForms();

// The form the text is, with its values read back; none, with `why` for the log, when the text
// is not exactly a statement the client builds.
std::optional<RecognisedStatement> recogniseStatement(std::string_view text, std::string& why);

}  // namespace tessaly::server
