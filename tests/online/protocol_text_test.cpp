// The pure pieces of the server protocol: escaping, URL encoding, numbers, checksum, fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "online/db_answer.h"
#include "online/db_request.h"
#include "online/db_text.h"
#include "online/sql_escape.h"
#include "online/statements.h"
#include "online/url_encode.h"

namespace tessaly {
namespace {

using namespace std::string_literals;

// The s suffix keeps the bytes after \0, which a plain literal would lose on conversion to a
// string. In "\x1az" the z is no hex digit, so the escape ends before it and z is ordinary text.
TEST(EscapeSqlString, EscapesEverySpecialByteAndNothingElse) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text 123", "plain text 123"},
      {"O'Brien", "O\\'Brien"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"back\\slash", "back\\\\slash"},
      {"nul\0byte"s, "nul\\0byte"},
      {"line\nfeed", "line\\nfeed"},
      {"carriage\rreturn", "carriage\\rreturn"},
      {"ctrl\x1az", "ctrl\\Zz"},
      // A backslash in front of a quote must not turn the escaped quote back into a bare one.
      {"\\'", "\\\\\\'"},
      {"'; DROP TABLE players; --", "\\'; DROP TABLE players; --"},
      {"emoji 😀 ünï %_\t", "emoji 😀 ünï %_\t"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeSqlString(c.in), c.out) << c.in;
  // The literal form adds the surrounding quotes as well as the escaping.
  EXPECT_EQ(sqlStringLiteral("it's"), "'it\\'s'");
}

// A space becomes "+", and a line feed becomes CR LF. A carriage return is encoded on its own, so
// "\r\n" gives %0D twice. Text that already looks encoded is encoded again, and other characters
// go byte by byte: é is C3 A9 in UTF-8.
TEST(Urlencode, KeepsLettersDigitsAndHyphenOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Az09-", "Az09-"},    {"a b", "a+b"},   {"_", "%5F"},
      {".", "%2E"},          {"'", "%27"},     {"\n", "%0D%0A"},
      {"\r\n", "%0D%0D%0A"}, {"%2D", "%252D"}, {"+&=?", "%2B%26%3D%3F"},
      {"\0"s, "%00"},        {"é", "%C3%A9"},  {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(urlencode(c.in), c.out) << c.in;
}

// Characters other than digits and points are dropped before reading, so "1e5" is read as 15 and
// "-3" as 3. If what remains is no number, as with "1.2.3" or ".", the result is 0.
TEST(MakeStringIntoDecimalNumber, ReadsDigitsAndPoints) {
  struct Case {
    std::string in;
    double out;
  } cases[] = {
      {"2.99", 2.99}, {"1,234.50", 1234.5}, {"no digits", 0}, {"1.2.3", 0}, {"", 0},
      {".", 0},       {"$.5", 0.5},         {"7.", 7},        {"1e5", 15},  {"-3", 3},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(makeStringIntoDecimalNumber(c.in), c.out) << c.in;
}

// A sign in front, a sign behind and no sign at all must give the same amount; an empty price
// gives 0.
TEST(PurchaseAmount, LeavesOutTheCurrencySignInFrontOnly) {
  struct Case {
    std::string price;
    double amount;
  } cases[] = {
      {"$0.99", 0.99}, {"€4.99", 4.99}, {"US$1.99", 1.99}, {"1.99 €", 1.99}, {"0.99", 0.99}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(purchaseAmount(c.price), c.amount) << c.price;
}

// The last case has 18 digits: it is rounded to 14, so ...12345678 ends in 1235, and it switches
// to exponent form.
TEST(DbNumberText, FourteenSignificantDigitsWithoutTrailingZeros) {
  EXPECT_EQ(dbNumberText(50), "50");
  EXPECT_EQ(dbNumberText(87.5), "87.5");
  EXPECT_EQ(dbNumberText(1.0 / 3), "0.33333333333333");
  EXPECT_EQ(dbNumberText(123456789012345678.0), "1.2345678901235e+17");
}

TEST(QueryChecksum, CountsTheBytesBeforeEncoding) {
  const std::string statement(100, '\'');  // encodes to 300 bytes; the checksum ignores that
  // The expected value is the byte count plus 2, times the multiplier: (100 + 2) * 7 = 714. The
  // emoji below is one character but 4 bytes, giving (4 + 2) * 3 = 18.
  EXPECT_EQ(queryChecksum(statement, 7), 102u * 7);
  EXPECT_EQ(queryChecksum("😀", 3), 6u * 3);
}

// Rows count from 1 with the names row as row 1, so the call without a row number reads row 2, the
// first row of data.
TEST(GetDBfieldResponse, FindsAPresentValueInAnExistingRow) {
  const auto result = nlohmann::json::parse(R"([["id","email","nick"],["12","a@b.c",null],[null,"x","y"]])");
  EXPECT_EQ(getDBfieldResponse("email", result), "a@b.c");
  EXPECT_EQ(getDBfieldResponse("id", result, 2), "12");
  EXPECT_FALSE(getDBfieldResponse("nick", result));      // null counts as absent
  EXPECT_FALSE(getDBfieldResponse("email", result, 3));  // the row's first value is absent
  EXPECT_FALSE(getDBfieldResponse("email", result, 4));  // no such row
  EXPECT_FALSE(getDBfieldResponse("score", result));     // no such column
  EXPECT_EQ(getDBfieldResponse("id", result, 1), "id");  // row 1 is the names row
  // SUM over no rows still returns one row holding null, which must read as absent.
  const auto sum = nlohmann::json::parse(R"j([["sum(amount)"],[null]])j");
  EXPECT_FALSE(getDBfieldResponse("sum(amount)", sum));
  // Answers of the wrong shape have to yield nothing rather than throw. The last one is well
  // formed but has a names row and no data row.
  for (const char* odd : {R"([])", R"([[]])", R"({"id":1})", R"("text")", "null", R"([["id"]])"}) {
    EXPECT_FALSE(getDBfieldResponse("id", nlohmann::json::parse(odd))) << odd;
  }
}

}  // namespace
}  // namespace tessaly
