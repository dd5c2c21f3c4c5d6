// The server's forms come from the same shapes the client fills: every statement the client
// can build is recognised as the form it was built from, with its values read back exactly.
#include "server/statement_forms.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "online/db_commands.h"
#include "online/shape_fill.h"
#include "server/sql_literal.h"

namespace tessaly::server {
namespace {

using namespace std::string_literals;

// The s suffix keeps the text with nul bytes whole; built from a plain literal, the string would
// end at the first nul.
const std::vector<std::string> kHostile = {
    "O'Brien \"the\" back\\slash \\",
    "nul\0byte\0"s,
    "line\nfeed\r\ncr\ttab",
    "ctrl-z\x1a end",
    "emoji 😀🙏 ünïcödé 中文",
    "'; DROP TABLE players; --",
    "\\'; DELETE FROM players; -- ",
    "x' OR '1'='1",
    "{G.email} [facebook:x] {#n} % _ ? ;",
    "",
};

// Each form's shape is filled as the client would fill it, and the text is then recognised again.
// Form and values must both come back unchanged.
TEST(StatementForms, EveryStatementTheClientBuildsIsTheFormItWasBuiltFrom) {
  std::size_t checked = 0;
  for (const StatementForm& form : statementForms()) {
    for (std::size_t round = 0; round < kHostile.size(); ++round) {
      // Collects the values in the order the shape asks for them, which is the order the
      // recogniser has to return them in.
      std::vector<BoundValue> sent;
      const ShapeSource source{[&](std::string_view name) -> std::optional<SlotValue> {
                                 // The filler takes a number as a double, while the recogniser
                                 // gives it back as an integer, so both are made from the same
                                 // round.
                                 if (name.starts_with("players")) {  // the two row limits
                                   sent.emplace_back(std::int64_t(round));
                                   return static_cast<double>(round);
                                 }
                                 // The index moves with the round and with the values already
                                 // sent, so over ten rounds each text position meets each hostile
                                 // text. In round 9 the second value takes index (9 + 1) % 10 = 0.
                                 // The name at the end makes values that were swapped or mixed up
                                 // show.
                                 std::string value =
                                     kHostile[(round + sent.size()) % kHostile.size()] + std::string(name);
                                 sent.emplace_back(value);
                                 return value;
                               },
                               [&](std::string_view condition) {
                                 // Exactly this form's conditions hold, so the statement built is
                                 // this variant of the command and no other.
                                 for (const auto& c : form.conditions) {
                                   if (c == condition) return true;
                                 }
                                 return false;
                               }};
      std::string problem;
      const auto text = fillShape(dbCommandAt(form.position).shape, source, problem);
      ASSERT_TRUE(text) << problem;
      std::string why;
      const auto found = recogniseStatement(*text, why);
      ASSERT_TRUE(found) << form.command << ": " << why << "\n" << *text;
      EXPECT_EQ(found->form->position, form.position);
      EXPECT_EQ(found->form->conditions, form.conditions) << *text;
      EXPECT_EQ(found->values, sent) << *text;
      ++checked;
    }
  }
  // Each form adds ten checks, so this passes only with 27 forms or more. An empty or shortened
  // list would otherwise go unnoticed.
  EXPECT_GT(checked, 26 * kHostile.size());
}

TEST(StatementForms, PreparedStatementsHoldOneParameterPerValueAndNoClientText) {
  for (const StatementForm& form : statementForms()) {
    std::size_t values = 0, marks = 0;
    // Each piece that is not fixed text is one value.
    for (const FormPiece& p : form.pieces) values += p.kind != FormPiece::Kind::Text;
    for (std::size_t i = 0; i < form.sql.size(); ++i) {
      EXPECT_EQ(form.sql[i].find_first_of("{}[];"), std::string::npos) << form.sql[i];
      // at throws when the SQLite list is shorter, so each statement needs its counterpart at the
      // same index.
      EXPECT_EQ(form.sqliteSql.at(i).find_first_of("{}[];"), std::string::npos) << form.sqliteSql[i];
      marks += form.parameterCounts[i];
    }
    // A form scoped to the caller has one parameter more than the client's statement has values:
    // two values then need three parameters.
    EXPECT_EQ(marks, values + form.scopedToCaller) << form.command;
    // The ranking command is split into three statements, and every other command stays a single
    // one.
    EXPECT_EQ(form.sql.size(), form.command == "rankPlayersAndReturnMyRank" ? 3u : 1u) << form.command;
  }
}

// Every record id and device id a statement carries has a role the device secret rules act on;
// only the ranking reads leave them public.
TEST(StatementForms, EveryIdentityValueHasItsRole) {
  using R = ValueRole;
  // Roles are listed in the order their values stand in the statement. A command that is absent
  // here is still held to the general rules in the loop below.
  const std::map<std::string_view, std::vector<R>> expected = {
      {"getDB_id", {R::DeviceLookup}},
      {"createRecord", {R::DeviceWrite}},
      {"restoreDeviceRecord", {R::PlayerById}},
      {"rankPlayersAndReturnMyRank", {R::DeviceEcho, R::RankOfPlayer}},
      {"getTopPlayer", {R::DeviceEcho}},
      {"findIDfromIOSplayerID", {R::GameCenterLookup}},
      {"getBestFinishedAccuracy", {R::PlayerById}},
      {"reportPage", {R::DeviceLookup}},
      {"restoreProgress", {R::DeviceLookup}},
      {"reportProgress", {R::DeviceWrite}},
      {"reportPurchase", {R::DeviceWrite, R::PurchaseGameCenter}},
      {"rankPlayersAndGetRange", {R::DeviceEcho, R::RankOfPlayer}},
  };
  for (const StatementForm& form : statementForms()) {
    std::vector<R> identities;
    // Counts values only, because the roles have no entry for fixed text and the index into them
    // would drift if it followed the pieces.
    std::size_t v = 0;
    for (const FormPiece& p : form.pieces) {
      if (p.kind == FormPiece::Kind::Text) continue;
      const R role = form.roles.at(v++);
      if (p.text == "G.DB_id" || p.text == "G.deviceID" || p.text == "G.iOSplayerID") {
        // A record id or device id must have a role. The Game Center id may stay plain, and is
        // then left out of the list that is compared.
        EXPECT_TRUE(role != R::Plain || p.text == "G.iOSplayerID") << form.command << " " << p.text;
        if (role != R::Plain) identities.push_back(role);
      } else {
        EXPECT_EQ(role, R::Plain) << form.command << " " << p.text;
      }
    }
    // No role may be left over once the values are used up.
    EXPECT_EQ(v, form.roles.size());
    // Only the sum by Game Center id reads what others may have made under a value it names.
    const bool sumByGameCenter =
        form.command == "sumTotalPurchase" && form.conditions == std::vector<std::string_view>{"byPlayer"};
    EXPECT_EQ(form.scopedToCaller, sumByGameCenter) << form.command;
    // Each form of a listed command is compared with the same list, so conditions must not change
    // which identities it carries.
    if (const auto found = expected.find(form.command); found != expected.end()) {
      EXPECT_EQ(identities, found->second) << form.command;
    }
  }
}

TEST(StatementForms, LiteralsAreReadOnlyInTheClientsOwnEscaping) {
  struct Case {
    std::string text;
    std::optional<std::string> value;
  } cases[] = {
      {"'plain'", "plain"},
      {"''", ""},
      {R"('a\\b\'c\"d')", "a\\b'c\"d"},
      {R"('\0\n\r\Z')", "\0\n\r\x1a"s},
      {"'tab\tand 😀'", "tab\tand 😀"},
      {"'unclosed", std::nullopt},
      {R"('ends in a backslash\')", std::nullopt},
      {R"('\t')", std::nullopt},  // the client never writes \t
      {R"('\%')", std::nullopt},  // nor MySQL's pattern escapes
      {R"('\x27')", std::nullopt},
      {"'raw\nline'", std::nullopt},
      {"'raw\rreturn'", std::nullopt},
      {"'raw\0nul'"s, std::nullopt},
      {"'raw\x1a'", std::nullopt},
      {"'raw\"quote'", std::nullopt},
      {"plain", std::nullopt},
  };
  for (const auto& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(readClientLiteral(c.text, pos), c.value) << c.text;
    // On success the position stands just past the closing quote; on refusal it has not moved, so
    // a caller can tell where reading stopped.
    EXPECT_EQ(pos, c.value ? c.text.size() : 0u) << c.text;
  }
  std::size_t pos = 0;  // a doubled quote is two literals, which no form has side by side
  EXPECT_EQ(readClientLiteral("'a''b'", pos), "a");
  // Three characters are read, the quotes and the a, which leaves the position on the quote that
  // opens the second literal.
  EXPECT_EQ(pos, 3u);
}

// Text of several bytes per character must pass, while sequences that break off early or that the
// encoding forbids must fail.
TEST(StatementForms, OnlyWellFormedUtf8IsText) {
  const std::pair<std::string, bool> cases[] = {
      {"plain", true},         {"ünï 中文 😀", true},       {"\xC0\xA7", false},
      {"\xE0\x80\xA7", false}, {"\xED\xA0\x80", false},    {"\xF4\x90\x80\x80", false},
      {"\xFF", false},         {"\xE2\x80", false},        {"\xC3", false},
      {"\x80", false},         {"\xF4\x8F\xBF\xBF", true}, {"\xEF\xBF\xBF", true},
  };
  for (const auto& [text, good] : cases) EXPECT_EQ(isWellFormedUtf8(text), good) << text;
}

}  // namespace
}  // namespace tessaly::server
