/*
 * Turns text and a style into positioned lines, measured with SDL_ttf, and caches both the open
 * fonts and the finished layouts. A call to layout() looks in the index first; on a miss, build()
 * gets the font, splits the text into paragraphs and words, wraps them by measured width and
 * places the lines. The list owns the layouts in order of use and the index points into it, so the
 * two must gain and lose entries together.
 */
#include "runtime/display/ttf_text_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace rt {

namespace {

// Keeps empty parts and returns at least one, so build() can read words[0] unchecked: "a  b" split
// at spaces gives "a", "", "b", and "" gives one empty part. The views point into the caller's
// text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

void hashInto(std::size_t& seed, std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

// SDL_ttf counts its own TTF_Init calls, so each engine pairs one Init with one Quit.
TtfTextEngine::TtfTextEngine(std::filesystem::path resources, std::size_t layoutCacheSize)
    : resources_(std::move(resources)), cacheSize_(std::max<std::size_t>(1, layoutCacheSize)) {
  if (TTF_Init() != 0) std::fprintf(stderr, "text: TTF_Init failed: %s\n", TTF_GetError());
}

TtfTextEngine::~TtfTextEngine() {
  for (auto& [file, sizes] : fonts_) {
    for (auto& [px, f] : sizes) {
      // A null entry records a font that could not be opened. Fonts have to be closed before
      // TTF_Quit shuts the library down.
      if (f) TTF_CloseFont(f);
    }
  }
  TTF_Quit();
}

int TtfTextEngine::pixelSize(float size) {
  // Whole pixels; absurd sizes are clamped rather than handed to FreeType.
  if (!std::isfinite(size)) return 1;
  return static_cast<int>(std::clamp(std::lround(size), 1L, 1024L));
}

TTF_Font* TtfTextEngine::font(const TextStyle& style) {
  const int px = pixelSize(style.size);
  auto file = fonts_.find(style.font);
  if (file == fonts_.end()) file = fonts_.try_emplace(style.font).first;
  // The null goes in before any file is tried, so a size that cannot be opened is not tried again
  // on each call.
  auto [it, inserted] = file->second.try_emplace(px, nullptr);
  if (!inserted) return it->second;

  const std::filesystem::path path = resources_ / style.font;
  std::error_code ec;
  if (!style.font.empty() && std::filesystem::is_regular_file(path, ec)) it->second = TTF_OpenFont(path.c_str(), px);
  if (!it->second) {
    if (reportedMissing_.insert(style.font).second) {
      std::fprintf(stderr, "text: font \"%s\" is not in %s; using DejaVu Sans\n", style.font.c_str(),
                   resources_.c_str());
    }
    it->second = TTF_OpenFont(kFallbackFont, px);
    if (!it->second && reportedMissing_.insert(kFallbackFont).second) {
      std::fprintf(stderr, "text: cannot open %s: %s\n", kFallbackFont, TTF_GetError());
    }
  }
  return it->second;
}

float TtfTextEngine::measure(TTF_Font* f, const std::string& s) const {
  int w = 0, h = 0;
  // Without a font every string measures 0, so build() then breaks only at newlines.
  if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

std::size_t TtfTextEngine::LayoutKeyHash::operator()(const LayoutKey& k) const {
  std::size_t seed = std::hash<std::string>{}(k.text);
  hashInto(seed, std::hash<std::string>{}(k.style.font));
  hashInto(seed, std::hash<float>{}(k.style.size));
  hashInto(seed, std::hash<float>{}(k.style.width));
  hashInto(seed, static_cast<std::size_t>(k.style.align));
  return seed;
}

const TextLayout& TtfTextEngine::layout(const std::string& text, const TextStyle& style) {
  LayoutKey key{text, style};
  if (auto it = index_.find(key); it != index_.end()) {
    // splice moves the list node without copying it, so the iterator in the index and references
    // handed out earlier stay valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->second;
  }
  lru_.emplace_front(key, build(text, style));
  index_.emplace(std::move(key), lru_.begin());
  if (lru_.size() > cacheSize_) layoutsDropped();
  while (lru_.size() > cacheSize_) {
    // The index entry goes first because its key is read from the list node. cacheSize_ is at
    // least 1, so the new front entry returned below is not dropped.
    index_.erase(lru_.back().first);
    lru_.pop_back();
  }
  return lru_.front().second;
}

TextLayout TtfTextEngine::build(const std::string& text, const TextStyle& style) {
  TTF_Font* f = font(style);
  TextLayout out;
  out.lineHeight = f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(pixelSize(style.size));

  std::vector<std::string> lines;
  for (std::string_view para : split(text, '\n')) {
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (style.width <= 0) {
      lines.emplace_back(para);
      continue;
    }
    const std::vector<std::string_view> words = split(para, ' ');
    std::string line(words[0]);
    bool fresh = false;  // just broken: spaces at the break are dropped
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (fresh) {
        if (words[i].empty()) continue;
        line = words[i];
        fresh = false;
        continue;
      }
      std::string candidate = line + ' ' + std::string(words[i]);
      if (measure(f, candidate) <= style.width) {
        line = std::move(candidate);
        continue;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(std::move(line));
      line = words[i];
      // An empty word stands for an extra space. With "aa  bb", if "aa " is already too wide, "aa"
      // is pushed and fresh is set; "bb" then starts the next line with no space before it.
      fresh = words[i].empty();
    }
    // Still fresh here means only spaces followed the last break, and they get no line of their
    // own.
    if (!fresh) lines.push_back(std::move(line));
  }

  float widest = 0;
  for (std::string& s : lines) {
    TextLayout::Line l;
    l.width = measure(f, s);
    l.text = std::move(s);
    widest = std::max(widest, l.width);
    out.lines.push_back(std::move(l));
  }
  out.size = {style.width > 0 ? style.width : widest, out.lineHeight * static_cast<float>(out.lines.size())};
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    TextLayout::Line& l = out.lines[i];
    // In a box 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned right.
    if (style.align == TextAlign::Center) l.x = (out.size.x - l.width) / 2;
    if (style.align == TextAlign::Right) l.x = out.size.x - l.width;
    l.y = out.lineHeight * static_cast<float>(i);
  }
  return out;
}

}  // namespace rt
