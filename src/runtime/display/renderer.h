#pragma once
// Draws a scene graph with SDL_Renderer. Every kind goes through SDL_RenderGeometry, so
// rotation, scale, opacity and gradients behave the same for all of them; consecutive
// triangles with the same texture go out in one call.
//
// Fill: shapes are filled with their paint (none: no fill); texts are drawn in it (none: not
// drawn); images are tinted by it (none: untinted). The stroke is centred on the outline.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/display/node.h"
#include "runtime/display/picture_preload.h"
#include "runtime/display/shape_geometry.h"
#include "runtime/display/ttf_text_engine.h"

namespace rt {

struct RenderStats {
  std::size_t drawCalls = 0;
  std::size_t triangles = 0;
};

// One SDL_RenderGeometry call as it was sent.
struct DrawBatch {
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // the texture's, for this call
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

class Renderer {
 public:
  // `preload`: pictures decoded ahead (taken from there when first drawn); may be null.
  Renderer(SDL_Renderer* sdl, std::filesystem::path resources, TtfTextEngine& text, PicturePreload* preload = nullptr);
  // Frees the cached textures, so it must go before the SDL_Renderer does.
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws `root` and its subtree where they are on screen (its ancestors' transforms and
  // opacity count; nothing is drawn when it is hidden or removed).
  void draw(const Node& root);

  // Ends a frame (after its draws): pictures beyond the cache's budget that this frame did not
  // draw let go of their textures, those drawn longest ago first, and so do lines of text
  // beyond theirs not drawn for a while; they load again when shown.
  void endFrame();

  const RenderStats& stats() const { return stats_; }
  // Memory held by cached textures (what each format holds: RGB 4 bytes a pixel, a JPEG's
  // planes 1.5), for the diagnostics.
  double textureBytes() const;
  // The same by kind, and how much of it the last frame drew (the rest waits to be shown again).
  struct TextureHoldings {
    std::size_t textLines = 0, pictures = 0;
    double textBytes = 0, textDrawnBytes = 0, pictureBytes = 0, pictureDrawnBytes = 0;
  };
  TextureHoldings textureHoldings() const;
  // What the batch slots keep between frames for the vertices and indices of the next.
  std::size_t batchBytes() const;
  // Each line of text held: its size in texels, whether the last frame drew it, its text.
  void listTextLines(std::FILE* out) const;
  void resetStats() { stats_ = {}; }
  // While set, every call sent is also appended here (the benchmark replays it).
  void setCapture(std::vector<DrawBatch>* out) { capture_ = out; }
  // While off, the calls are made, counted and captured but not given to SDL: the benchmarks
  // time the scene graph without the raster.
  void setSendingToSdl(bool on) { sendingToSdl_ = on; }

 private:
  struct TextKey {
    TTF_Font* font;
    std::string text;
  };
  // Looked up every frame by the line's own text, without copying it into a key.
  struct TextKeyView {
    TTF_Font* font;
    std::string_view text;
  };
  struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.font, k.text}); }
    std::size_t operator()(const TextKeyView& k) const;
  };
  struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView view(const TextKey& k) { return {k.font, k.text}; }
    static TextKeyView view(const TextKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return view(a).font == view(b).font && view(a).text == view(b).text;
    }
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t drawnInFrame = 0;
  };
  using TextLru = std::list<std::pair<TextKey, TextTexture>>;
  struct ImageTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    double bytes = 0;                            // what the texture holds
    std::filesystem::file_time_type failedAt{};  // when missing: the file's time at the failed attempt
    std::uint64_t drawnInFrame = 0;
    bool opaque = false;  // no alpha in its pixels
  };
  void drawNode(const Node& n, const Affine& parent, float parentAlpha);
  static ShapeGeometry& geometry(const Node& n);
  void drawShape(const Node& n, const Affine& m, float alpha, const std::vector<Vec2>& outline,
                 const std::vector<int>* concaveIndices, ShapeGeometry& g);
  void drawImage(const Image& img, const Affine& m, float alpha);
  bool overflowsSoftwareMapping(const Affine& m, Vec2 box, int textureW, int textureH) const;
  void fillTiled(const ImageTexture& t, const Affine& m, Vec2 box, const Paint& tint, float alpha);
  bool clipQuad(const Affine& m, Vec2 box, float left, float top, float right, float bottom);
  bool largerThanScreen(const Affine& m, Vec2 box) const;
  void drawText(const Text& t, const Affine& m, float alpha);
  // Indices null: the outline is convex and filled as a fan.
  void fill(const std::vector<Vec2>& pts, const std::vector<int>* indices, const Affine& m, const Paint& paint,
            Vec2 box, float alpha, SDL_Texture* tex = nullptr, const std::vector<Vec2>* uv = nullptr);
  void makeBand(const std::vector<Vec2>& outline, float width, std::vector<Vec2>& band);
  void stroke(const std::vector<Vec2>& outline, float width, const Affine& m, Color c, float alpha);
  void strokeBand(const std::vector<Vec2>& band, const Affine& m, Color c, float alpha);
  // Untinted opaque pixels at full opacity: they replace what is under them exactly.
  static bool drawsOpaque(const ImageTexture& t, const Paint& tint, float alpha);
  // True when the picture, drawn there opaque, hides the whole screen.
  bool coversScreen(const Affine& m, Vec2 box) const;
  // Batches what follows with this texture (and textureBlend_).
  void use(SDL_Texture* tex);
  // Closes the batch: it waits with the others of this draw, which go to SDL at its end
  // (send), so that what a picture covering the screen hides is dropped unsent.
  void flush();
  // Starts the next batch (with this texture and blending) in its slot.
  void open(SDL_Texture* tex, SDL_BlendMode blend);
  void send();

  const ImageTexture& image(const std::string& path);
  SDL_Texture* textureOf(const DecodedPicture& decoded);
  // The picture in the file as a texture: a 4:2:0 JPEG as a planar one where the renderer
  // takes those; null when it cannot be read.
  SDL_Texture* loadTexture(const std::filesystem::path& file, std::string& why);
  const TextTexture& textTexture(TTF_Font* font, const std::string& text);
  void dropLeastRecentText();
  void releaseIdleBatchSlots();

  SDL_Renderer* sdl_;
  std::filesystem::path resources_;
  TtfTextEngine& text_;
  PicturePreload* preload_;

  // The batches of this draw: the first pendingCount_ wait to be sent, the next is open
  // (batch_); the rest keep their memory for the next frames.
  std::vector<DrawBatch> pending_;
  std::size_t pendingCount_ = 0;
  DrawBatch* batch_ = nullptr;
  // Per slot, the most vertices it held in this window of frames, and how many slots were used.
  std::vector<std::size_t> slotPeak_;
  std::size_t slotsUsed_ = 0;
  std::uint64_t slotWindowStart_ = 1;
  // How the texture of what is filled now blends: opaque pictures are copied, not blended
  // (the same pixels, less work).
  SDL_BlendMode textureBlend_ = SDL_BLENDMODE_BLEND;
  RenderStats stats_;
  std::vector<DrawBatch>* capture_ = nullptr;
  bool sendingToSdl_ = true;

  std::unordered_map<std::string, ImageTexture> images_;
  TextLru textLru_;  // most recently used first
  std::unordered_map<TextKey, TextLru::iterator, TextKeyHash, TextKeyEqual> textIndex_;
  std::size_t textBytes_ = 0;
  std::uint64_t frame_ = 1;   // counted by endFrame
  bool software_ = false;     // SDL's software renderer (headless runs)
  bool takesPlanes_ = false;  // JPEGs become planar YUV textures (accelerated renderers)
  // Scratch space reused from node to node.
  struct ClipCorner {
    Vec2 at, local;
  };
  std::vector<Vec2> outline_, strokePoints_, bandScratch_;
  std::vector<ClipCorner> clipA_, clipB_;
};

}  // namespace rt
