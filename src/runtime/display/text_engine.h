#pragma once
// Lays out and measures text. The scene graph asks it for sizes; the renderer asks it for
// the laid-out lines. One engine per display; results are cached per content.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/display/geometry.h"

namespace rt {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string font;  // file name inside the resources ("fonts/KottaOne-Regular.ttf")
  float size = 16;   // font size in content units (pixel height of the em box)
  float width = 0;   // wrap width in content units; 0 = one line per paragraph, no wrapping
  TextAlign align = TextAlign::Left;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextLayout {
  struct Line {
    std::string text;
    float x = 0;      // offset of the line inside the text box (alignment)
    float y = 0;      // top of the line inside the text box
    float width = 0;  // measured width of the line
  };
  std::vector<Line> lines;
  Vec2 size;  // box size: the wrap width (or widest line) × lines × line height
  float lineHeight = 0;
};

class TextEngine {
 public:
  virtual ~TextEngine() = default;
  // Wraps at spaces to the style's width (a word longer than the width gets a line of its
  // own), honours "\n", and aligns each line inside the box.
  virtual const TextLayout& layout(const std::string& text, const TextStyle& style) = 0;
  // Grows whenever a layout handed out earlier may have gone (the cache let it go), so that a
  // text object can keep its own until then instead of asking for it every frame.
  std::uint64_t generation() const { return generation_; }

 protected:
  void layoutsDropped() { ++generation_; }

 private:
  std::uint64_t generation_ = 0;
};

}  // namespace rt
