/*
 * Checks how text is broken into lines, how the box is sized and aligned, what happens without the
 * font asked for, and that layouts pushed out of the cache come back the same. The font named here
 * is missing, so the measures come from a fallback font. Expected values are therefore built from
 * widths and line heights the engine itself reports, not from fixed numbers.
 */
#include "runtime/display/ttf_text_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rt::test {
namespace {

const TextStyle kStyle{"fonts/NotShipped.ttf", 20, 0, TextAlign::Left};

class TextEngineTest : public ::testing::Test {
 protected:
  TtfTextEngine engine{std::filesystem::path(::testing::TempDir()) / "no-resources"};

  // The style has no wrap width, so the text is measured unwrapped; with a newline in it, only the
  // first line would count.
  float widthOf(const std::string& s) { return engine.layout(s, kStyle).lines.at(0).width; }

  std::vector<std::string> lines(const std::string& text, float width, TextAlign align = TextAlign::Left) {
    TextStyle style = kStyle;
    style.width = width;
    style.align = align;
    std::vector<std::string> out;
    for (const auto& l : engine.layout(text, style).lines) out.push_back(l.text);
    return out;
  }
};

TEST_F(TextEngineTest, WrapsAtSpacesAndNewlines) {
  // Widths come from the font itself, so the cases hold for whichever font is in use.
  const float two = widthOf("aaa aaa"), one = widthOf("aaa");
  struct Case {
    const char* text;
    // Zero means no limit: then only newlines break the text.
    float width;
    std::vector<std::string> expected;
  };
  // One unit less than two words need puts each word on its own line. A final newline opens an
  // empty last line, the carriage return is dropped, and empty text still gives one line.
  const Case cases[] = {
      {"aaa aaa aaa", two, {"aaa aaa", "aaa"}},  // an exact fit stays on the line
      {"aaa aaa aaa", two - 1, {"aaa", "aaa", "aaa"}},
      {"aa aaaaaaaaaaaaaa aa", widthOf("aa aa"), {"aa", "aaaaaaaaaaaaaa", "aa"}},  // long word alone
      {"aaa\naaa aaa", 0, {"aaa", "aaa aaa"}},
      {"aaa\naaa aaa", one, {"aaa", "aaa", "aaa"}},
      {"aaa  aaa", one, {"aaa", "aaa"}},  // spaces at a break vanish
      {"aaa\r\n", 0, {"aaa", ""}},
      {"", 0, {""}},
      {"“æ” — ’Æ", widthOf("“æ” —"), {"“æ” —", "’Æ"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines(c.text, c.width), c.expected) << c.text << " at width " << c.width;
  }
}

TEST_F(TextEngineTest, BoxAndAlignment) {
  // Three more than the first line needs: two words fit and the third wraps, leaving a short last
  // line whose x differs with each alignment.
  const float wrap = widthOf("aaa aaa") + 3;
  const float lineSkip = static_cast<float>(TTF_FontLineSkip(engine.font(kStyle)));
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    TextStyle style = kStyle;
    style.width = wrap;
    style.align = align;
    const TextLayout& l = engine.layout("aaa aaa aaa", style);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.size.x, wrap);
    EXPECT_EQ(l.lineHeight, lineSkip);
    EXPECT_EQ(l.size.y, 2 * lineSkip);
    EXPECT_EQ(l.lines[1].y, lineSkip);
    const TextLayout::Line& last = l.lines[1];
    const float expectedX = align == TextAlign::Left     ? 0
                            : align == TextAlign::Center ? (wrap - last.width) / 2
                                                         : wrap - last.width;
    EXPECT_FLOAT_EQ(last.x, expectedX);
  }
  // Without a wrap width the box is as wide as the widest line.
  const TextLayout& free = engine.layout("aaa\naaa aaa", kStyle);
  EXPECT_EQ(free.size.x, widthOf("aaa aaa"));
}

TEST_F(TextEngineTest, MissingFontFallsBackAndIsReportedOnce) {
  ::testing::internal::CaptureStderr();
  // A second size of the same missing font makes the engine look for it twice, while the warning
  // may appear only once.
  TextStyle big = kStyle;
  big.size = 40;
  EXPECT_NE(engine.font(kStyle), nullptr);
  EXPECT_NE(engine.font(big), nullptr);
  EXPECT_GT(engine.layout("x", big).lineHeight, engine.layout("x", kStyle).lineHeight);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("fonts/NotShipped.ttf"), std::string::npos);
  // First and last occurrence being the same means exactly one; the check before it is needed, as
  // both searches would also agree if there were none.
  EXPECT_EQ(err.find("fonts/NotShipped.ttf"), err.rfind("fonts/NotShipped.ttf"));
}

TEST(TextEngineCache, EvictedLayoutsAreRebuiltTheSame) {
  // Room for two layouts: the third text pushes the first one out, so asking for it again has to
  // lay it out anew.
  TtfTextEngine engine(std::filesystem::path(::testing::TempDir()) / "no-resources", 2);
  // Kept as a copy, because the layout it came from is evicted before the comparison.
  const TextLayout first = engine.layout("one two", kStyle);
  engine.layout("three", kStyle);
  engine.layout("four", kStyle);
  const TextLayout& again = engine.layout("one two", kStyle);
  ASSERT_EQ(again.lines.size(), 1u);
  EXPECT_EQ(again.lines[0].text, first.lines[0].text);
  EXPECT_EQ(again.size, first.size);
}

}  // namespace
}  // namespace rt::test
