#pragma once
// Text layout on SDL_ttf. Fonts are files inside the resources; a missing one falls back to
// DejaVu Sans (said once per font on stderr) so that text still measures and shows. Sizes in
// content units are rounded to whole pixels; each (font, pixel size) is opened once.
#include <SDL_ttf.h>

#include <cstddef>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "runtime/display/text_engine.h"

namespace rt {

class TtfTextEngine final : public TextEngine {
 public:
  static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // A layout is a few hundred bytes (a passage lays out each word on its own): 1024 hold the
  // words on screen and those of the last passages, and stay the same size from then on.
  explicit TtfTextEngine(std::filesystem::path resources, std::size_t layoutCacheSize = 1024);
  ~TtfTextEngine() override;
  TtfTextEngine(const TtfTextEngine&) = delete;
  TtfTextEngine& operator=(const TtfTextEngine&) = delete;

  // The returned layout stays valid until `layoutCacheSize` other layouts have been asked for.
  const TextLayout& layout(const std::string& text, const TextStyle& style) override;

  // The font a style is drawn with (null only when even the fallback cannot be opened).
  TTF_Font* font(const TextStyle& style);
  static int pixelSize(float size);

 private:
  struct LayoutKey {
    std::string text;
    TextStyle style;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };
  struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const;
  };
  using LruList = std::list<std::pair<LayoutKey, TextLayout>>;

  TextLayout build(const std::string& text, const TextStyle& style);
  float measure(TTF_Font* f, const std::string& s) const;

  std::filesystem::path resources_;
  // By file, then pixel size: found every frame without making a key.
  std::map<std::string, std::map<int, TTF_Font*>, std::less<>> fonts_;
  std::set<std::string> reportedMissing_;
  std::size_t cacheSize_;
  LruList lru_;  // most recently used first
  std::unordered_map<LayoutKey, LruList::iterator, LayoutKeyHash> index_;
};

}  // namespace rt
