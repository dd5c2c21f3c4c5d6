#include "runtime/display/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>

#include "runtime/core/files.h"
#include "runtime/display/jpeg_planes.h"
#include "runtime/display/picture_codec.h"
#include "runtime/display/shape_geometry.h"

namespace rt {

namespace {

constexpr std::size_t kTextCacheEntries = 2048;
constexpr std::size_t kTextCacheBytes = std::size_t{32} << 20;
// Lines of text kept as textures once no longer shown: about a passage's words (one is 60 to
// 200 KB at 1080 × 1920); past it, lines not drawn for half a second go, and are drawn from the
// font again when shown (the same pixels).
constexpr std::size_t kIdleTextBytes = std::size_t{1} << 20;
constexpr std::uint64_t kTextIdleFrames = 30;
// Pictures kept as textures once no longer shown: the turning background and a screen's icons
// at 1080 × 1920 fit; a screen's large pictures (an advertisement, the prize wheel) go once
// it has gone.
constexpr double kPictureCacheBytes = 16 << 20;
// Where JPEGs are kept as their planes the turning background holds 4.7 MB instead of 12.4:
// the budget is smaller by as much, so that the room left for other pictures stays the same
// (the match's icons still push the advertisement's planes out once its screen has gone).
constexpr double kPlanarPictureCacheBytes = 8 << 20;
// Slots of batches that no frame has needed for this many frames give their memory back (a
// screen of many shapes has gone); those in use keep theirs, so a steady frame allocates nothing.
constexpr std::uint64_t kBatchSlotFrames = 600;
constexpr float kPi = 3.14159265358979f;
// A textured triangle's area in SDL's fixed point (4 × pixels) times its largest texel
// coordinate overflows the software renderer's arithmetic from about 2^30 (a full-screen
// triangle crashes with a 1000-texel texture); we keep to half of that.
constexpr double kSoftwareMappingLimit = 1 << 29;

// Side of the screen cells a large picture is cut along: the largest power of two whose
// half-cell triangles keep under the limit with this texture.
int softwareCell(int textureW, int textureH) {
  const double texels = std::max({textureW, textureH, 1});
  int cell = 512;
  while (cell > 16 && static_cast<double>(cell) * cell / 2 * 4 * texels > kSoftwareMappingLimit) cell /= 2;
  return cell;
}

// Makes room for `more` elements at the end and returns where they go: filled in place, the
// batch grows without a capacity check per vertex.
template <class T>
T* grow(std::vector<T>& v, std::size_t more) {
  const std::size_t at = v.size();
  v.resize(at + more);
  return v.data() + at;
}

const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};
const std::vector<Vec2> kQuadUv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 v) { return std::sqrt(dot(v, v)); }
Vec2 normalized(Vec2 v) {
  const float l = length(v);
  return l > 0 ? v * (1 / l) : Vec2{};
}

// Segments of a full circle of screen radius r that keep each chord within a quarter pixel.
int circleSegments(float r) {
  return std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(2 * std::max(r, 0.0f)))), 8, 256);
}

float screenScale(const Affine& m) { return std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d)); }

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.e) &&
         std::isfinite(m.f);
}

void circleOutline(std::vector<Vec2>& out, float r, int segments) {
  out.clear();
  for (int i = 0; i < segments; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({r + r * std::cos(t), r + r * std::sin(t)});
  }
}

void rectOutline(std::vector<Vec2>& out, float w, float h, float radius, int quarterSegments) {
  out.clear();
  const float r = std::min({radius, std::abs(w) / 2, std::abs(h) / 2});
  if (r <= 0) {
    out = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    return;
  }
  const struct { float cx, cy, start; } corners[] = {{r, r, 180}, {w - r, r, 270}, {w - r, h - r, 0}, {r, h - r, 90}};
  for (const auto& c : corners) {
    for (int k = 0; k <= quarterSegments; ++k) {
      const float t = (c.start + 90.0f * static_cast<float>(k) / static_cast<float>(quarterSegments)) * kPi / 180;
      const Vec2 p{c.cx + r * std::cos(t), c.cy + r * std::sin(t)};
      // A side shorter than two radii has no straight part: the arcs meet.
      if (out.empty() || length(p - out.back()) > 1e-4f) out.push_back(p);
    }
  }
  if (out.size() > 1 && length(out.front() - out.back()) <= 1e-4f) out.pop_back();
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
  const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping: triangles of a simple polygon, concave or not, in either winding. A polygon
// that crosses itself still gets triangles (an ear is forced when none is found).
std::vector<int> earClip(const std::vector<Vec2>& p) {
  std::vector<int> out;
  if (p.size() < 3) return out;
  float area = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += cross(p[j], p[i]);
  const float sign = area < 0 ? -1.0f : 1.0f;

  std::vector<int> v(p.size());
  std::iota(v.begin(), v.end(), 0);
  std::size_t i = 0, misses = 0;
  while (v.size() > 3) {
    const std::size_t m = v.size();
    i %= m;
    const int a = v[(i + m - 1) % m], b = v[i], c = v[(i + 1) % m];
    const float turn = cross(p[b] - p[a], p[c] - p[b]) * sign;
    bool ear = turn > 0;
    for (std::size_t k = 0; ear && k < m; ++k) {
      const int q = v[k];
      if (q == a || q == b || q == c || p[q] == p[a] || p[q] == p[b] || p[q] == p[c]) continue;
      ear = !inTriangle(p[q], p[a], p[b], p[c]);
    }
    const bool degenerate = std::abs(turn) <= 1e-7f * (1 + std::abs(area));
    if (ear || degenerate || misses >= m) {
      if (!degenerate) out.insert(out.end(), {a, b, c});
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      misses = 0;
    } else {
      ++i;
      ++misses;
    }
  }
  out.insert(out.end(), {v[0], v[1], v[2]});
  return out;
}

// parent × n.localTransform() written out: translate × rotate × scale × the anchor's shift
// make one matrix, and an unturned object needs no sine. The terms are the product's, in its
// order, so the values are the same (bar the sign of a zero, which no pixel sees).
Affine placed(const Affine& parent, const Node& n) {
  float c = 1, s = 0;
  if (n.rotation != 0) {
    const float r = n.rotation * 3.14159265358979f / 180.0f;
    c = std::cos(r);
    s = std::sin(r);
  }
  Affine local{c * n.xScale, s * n.xScale, -s * n.yScale, c * n.yScale, n.x, n.y};
  if (n.kind() != NodeKind::Group) {
    const Vec2 box = n.boxSize();
    const float tx = -n.anchorX * box.x, ty = -n.anchorY * box.y;
    local.e = local.a * tx + local.c * ty + n.x;
    local.f = local.b * tx + local.d * ty + n.y;
  }
  return parent * local;
}

SDL_Color toSdl(Color c, float alpha) {
  // Rounds half up as std::lround does for these (never negative) values, without the call:
  // in double, v × 255 + 0.5 is exact.
  auto u8 = [](float v) { return static_cast<Uint8>(static_cast<double>(std::clamp(v, 0.0f, 1.0f) * 255) + 0.5); };
  return {u8(c.r), u8(c.g), u8(c.b), u8(c.a * alpha)};
}

Color paintAt(const Paint& p, Vec2 local, Vec2 box) {
  if (p.kind != Paint::Kind::Linear) return p.color;
  const bool vertical = p.direction == Paint::Direction::Down || p.direction == Paint::Direction::Up;
  const float extent = vertical ? box.y : box.x;
  float t = extent != 0 ? (vertical ? local.y : local.x) / extent : 0;
  if (p.direction == Paint::Direction::Up || p.direction == Paint::Direction::Left) t = 1 - t;
  t = std::clamp(t, 0.0f, 1.0f);
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(p.color.r, p.to.r), mix(p.color.g, p.to.g), mix(p.color.b, p.to.b), mix(p.color.a, p.to.a)};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, std::filesystem::path resources, TtfTextEngine& text, PicturePreload* preload)
    : sdl_(sdl), resources_(std::move(resources)), text_(text), preload_(preload) {
  open(nullptr, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl_, &info) != 0) return;
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The software renderer keeps its RGB pictures: it would convert YUV on every draw.
  takesPlanes_ = !software_ && takesJpegPlanes({info.texture_formats, info.texture_formats + info.num_texture_formats});
}

Renderer::~Renderer() {
  for (auto& [path, img] : images_) {
    if (img.texture) SDL_DestroyTexture(img.texture);
  }
  for (auto& [key, t] : textLru_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
}

double Renderer::textureBytes() const {
  double bytes = static_cast<double>(textBytes_);
  for (const auto& [path, img] : images_) {
    if (img.texture) bytes += img.bytes;
  }
  return bytes;
}

Renderer::TextureHoldings Renderer::textureHoldings() const {
  TextureHoldings h;
  const std::uint64_t last = frame_ - 1;
  for (const auto& [key, t] : textLru_) {
    const double bytes = static_cast<double>(t.w) * t.h * 4;
    ++h.textLines;
    h.textBytes += bytes;
    if (t.drawnInFrame >= last) h.textDrawnBytes += bytes;
  }
  for (const auto& [path, img] : images_) {
    if (!img.texture) continue;
    ++h.pictures;
    h.pictureBytes += img.bytes;
    if (img.drawnInFrame >= last) h.pictureDrawnBytes += img.bytes;
  }
  return h;
}

std::size_t Renderer::batchBytes() const {
  std::size_t bytes = 0;
  for (const DrawBatch& b : pending_) {
    bytes += b.vertices.capacity() * sizeof(SDL_Vertex) + b.indices.capacity() * sizeof(int);
  }
  return bytes;
}

void Renderer::listTextLines(std::FILE* out) const {
  for (const auto& [key, t] : textLru_) {
    std::fprintf(out, "text %dx%d %s %d %s\n", t.w, t.h, t.drawnInFrame + 1 >= frame_ ? "drawn" : "idle",
                 TTF_FontHeight(key.font), key.text.c_str());
  }
}

void Renderer::draw(const Node& root) {
  if (!root.effectivelyVisible()) return;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  const Group* parent = root.parent();
  drawNode(root, parent ? parent->screenTransform() : Affine{}, parent ? parent->effectiveAlpha() : 1);
  send();
}

void Renderer::drawNode(const Node& n, const Affine& parent, float parentAlpha) {
  if (!n.visible) return;
  const float alpha = parentAlpha * std::clamp(n.alpha, 0.0f, 1.0f);
  if (alpha <= 0) return;
  const Affine m = placed(parent, n);
  if (!finite(m)) return;

  switch (n.kind()) {
    case NodeKind::Group:
      for (const auto& child : static_cast<const Group&>(n).children()) drawNode(*child, m, alpha);
      return;
    case NodeKind::Rect:
    case NodeKind::RoundedRect: {
      const auto& r = static_cast<const Rect&>(n);
      const int quarter = std::max(2, circleSegments(r.cornerRadius * screenScale(m)) / 4);
      ShapeGeometry& g = geometry(n);
      if (g.width != r.width || g.height != r.height || g.radius != r.cornerRadius || g.segments != quarter) {
        rectOutline(g.outline, r.width, r.height, r.cornerRadius, quarter);
        g.width = r.width, g.height = r.height, g.radius = r.cornerRadius, g.segments = quarter;
        g.strokeWidth = -1;
      }
      drawShape(n, m, alpha, g.outline, nullptr, g);
      return;
    }
    case NodeKind::Circle: {
      const auto& c = static_cast<const Circle&>(n);
      const int segments = circleSegments(c.radius * screenScale(m));
      ShapeGeometry& g = geometry(n);
      if (g.radius != c.radius || g.segments != segments) {
        circleOutline(g.outline, c.radius, segments);
        g.radius = c.radius, g.segments = segments;
        g.strokeWidth = -1;
      }
      drawShape(n, m, alpha, g.outline, nullptr, g);
      return;
    }
    case NodeKind::Polygon: {
      const auto& p = static_cast<const Polygon&>(n);
      ShapeGeometry& g = geometry(n);
      if (!g.triangulated) {  // a polygon's points never change
        g.triangles = earClip(p.points());
        g.triangulated = true;
      }
      drawShape(n, m, alpha, p.points(), &g.triangles, g);
      return;
    }
    case NodeKind::Image: drawImage(static_cast<const Image&>(n), m, alpha); return;
    case NodeKind::Text: drawText(static_cast<const Text&>(n), m, alpha); return;
  }
}

ShapeGeometry& Renderer::geometry(const Node& n) {
  if (!n.geometry_) n.geometry_ = std::make_unique<ShapeGeometry>();
  return *n.geometry_;
}

void Renderer::drawShape(const Node& n, const Affine& m, float alpha, const std::vector<Vec2>& outline,
                         const std::vector<int>* concaveIndices, ShapeGeometry& g) {
  if (n.fill.visible()) fill(outline, concaveIndices, m, n.fill, n.boxSize(), alpha);
  if (!(n.strokeWidth > 0) || n.strokeColor.a * alpha <= 0) return;
  if (g.strokeWidth != n.strokeWidth) {
    makeBand(outline, n.strokeWidth, g.band);
    g.strokeWidth = n.strokeWidth;
  }
  strokeBand(g.band, m, n.strokeColor, alpha);
}

void Renderer::drawImage(const Image& img, const Affine& m, float alpha) {
  const Vec2 box{img.width, img.height};
  std::vector<Vec2>& corners = outline_;
  corners = {{0, 0}, {box.x, 0}, box, {0, box.y}};
  const ImageTexture& t = image(img.path);
  if (!t.texture) {
    // Placeholder: loud magenta with a dark frame, so a missing file is seen at once.
    fill(corners, &kQuad, m, Paint::solid(1, 0, 1), box, alpha);
    stroke(corners, std::max(1.0f, std::min(std::abs(box.x), std::abs(box.y)) / 16), m, Color{0, 0, 0, 1}, alpha);
    return;
  }
  const Paint tint = img.fill.visible() ? img.fill : Paint::solid(1, 1, 1);
  const bool opaque = drawsOpaque(t, tint, alpha);
  if (opaque && coversScreen(m, box)) {
    // Nothing drawn so far in this draw would show: it is not sent at all.
    SDL_Texture* current = batch_->texture;
    const SDL_BlendMode blend = batch_->blend;
    pendingCount_ = 0;
    open(current, blend);
  }
  textureBlend_ = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (software_ && overflowsSoftwareMapping(m, box, t.w, t.h)) {
    fillTiled(t, m, box, tint, alpha);
  } else {
    fill(corners, &kQuad, m, tint, box, alpha, t.texture, &kQuadUv);
  }
  textureBlend_ = SDL_BLENDMODE_BLEND;
  stroke(corners, img.strokeWidth, m, img.strokeColor, alpha);
}

bool Renderer::drawsOpaque(const ImageTexture& t, const Paint& tint, float alpha) {
  return t.opaque && alpha >= 1 && tint.kind == Paint::Kind::Solid && tint.color == Color{1, 1, 1, 1};
}

bool Renderer::coversScreen(const Affine& m, Vec2 box) const {
  if (m.a * m.d - m.b * m.c == 0) return false;  // flattened to a line: it covers nothing
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(sdl_, &w, &h);
  if (w == 0 || h == 0) SDL_GetRendererOutputSize(sdl_, &w, &h);
  const Affine toBox = m.inverse();
  // A pixel's margin round the screen, against rounding at the picture's edges.
  const float right = static_cast<float>(w) + 1, bottom = static_cast<float>(h) + 1;
  for (Vec2 corner : {Vec2{-1, -1}, Vec2{right, -1}, Vec2{right, bottom}, Vec2{-1, bottom}}) {
    const Vec2 p = toBox.apply(corner);
    if (!(p.x >= 0 && p.y >= 0 && p.x <= box.x && p.y <= box.y)) return false;
  }
  return true;
}

bool Renderer::largerThanScreen(const Affine& m, Vec2 box) const {
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(sdl_, &w, &h);
  if (w == 0 || h == 0) SDL_GetRendererOutputSize(sdl_, &w, &h);
  const Vec2 origin = m.apply({0, 0});
  const Vec2 across = m.apply({box.x, 0}) - origin, down = m.apply({0, box.y}) - origin;
  const float extent = std::max(std::hypot(across.x, across.y), std::hypot(down.x, down.y));
  return extent > static_cast<float>(std::max(w, h));
}

// SDL's software renderer maps textures in 32-bit fixed point: a triangle's area times the
// texel coordinates overflows once both are large (a big picture turning behind the screens
// crashes it). Such pictures are cut along a grid of small screen cells; each cell's part is
// a convex polygon with its texture coordinates carried along (the mapping is affine).
bool Renderer::overflowsSoftwareMapping(const Affine& m, Vec2 box, int textureW, int textureH) const {
  if (largerThanScreen(m, box)) return true;
  const Vec2 o = m.apply({0, 0});
  const Vec2 across = m.apply({box.x, 0}) - o, down = m.apply({0, box.y}) - o;
  const double triangleArea = std::abs(static_cast<double>(cross(across, down))) / 2;
  return triangleArea * 4 * std::max(textureW, textureH) > kSoftwareMappingLimit;
}

void Renderer::fillTiled(const ImageTexture& t, const Affine& m, Vec2 box, const Paint& tint, float alpha) {
  const int cell = softwareCell(t.w, t.h);
  const float cellF = static_cast<float>(cell);
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(sdl_, &w, &h);
  if (w == 0 || h == 0) SDL_GetRendererOutputSize(sdl_, &w, &h);
  Bounds onScreen = Bounds::none();
  for (Vec2 local : {Vec2{0, 0}, Vec2{box.x, 0}, box, Vec2{0, box.y}}) onScreen.add(m.apply(local));
  const int x0 = std::max(0, static_cast<int>(std::floor(onScreen.xMin / cellF)));
  const int y0 = std::max(0, static_cast<int>(std::floor(onScreen.yMin / cellF)));
  const int x1 = std::min((w - 1) / cell, static_cast<int>(std::floor(onScreen.xMax / cellF)));
  const int y1 = std::min((h - 1) / cell, static_cast<int>(std::floor(onScreen.yMax / cellF)));
  use(t.texture);
  const bool solid = tint.kind != Paint::Kind::Linear;
  const SDL_Color flat = toSdl(tint.color, alpha);
  for (int cy = y0; cy <= y1; ++cy) {
    for (int cx = x0; cx <= x1; ++cx) {
      const float left = static_cast<float>(cx) * cellF, top = static_cast<float>(cy) * cellF;
      const float right = std::min(left + cellF, static_cast<float>(w));
      const float bottom = std::min(top + cellF, static_cast<float>(h));
      if (!clipQuad(m, box, left, top, right, bottom)) continue;
      // A fan around the middle: SDL takes two triangles that make an upright rectangle for
      // an unturned copy, which would lose the picture's turn inside a cell.
      ClipCorner middle{};
      for (const ClipCorner& c : clipA_) middle = {middle.at + c.at, middle.local + c.local};
      const float share = 1.0f / static_cast<float>(clipA_.size());
      clipA_.push_back({middle.at * share, middle.local * share});
      const int base = static_cast<int>(batch_->vertices.size());
      for (const ClipCorner& c : clipA_) {
        const SDL_Color col = solid ? flat : toSdl(paintAt(tint, c.local, box), alpha);
        // Rounding must not carry a corner off the texture.
        const float u = std::clamp(c.local.x / box.x, 0.0f, 1.0f), v = std::clamp(c.local.y / box.y, 0.0f, 1.0f);
        batch_->vertices.push_back({{c.at.x, c.at.y}, col, {u, v}});
      }
      const int corners = static_cast<int>(clipA_.size()) - 1, centre = base + corners;
      for (int i = 0; i < corners; ++i)
        batch_->indices.insert(batch_->indices.end(), {centre, base + i, base + (i + 1) % corners});
    }
  }
}

// The part of the box under `m` inside the screen rectangle, into clipA_ (Sutherland–Hodgman,
// one edge at a time); false when less than a triangle is left.
bool Renderer::clipQuad(const Affine& m, Vec2 box, float left, float top, float right, float bottom) {
  std::vector<ClipCorner>& poly = clipA_;
  std::vector<ClipCorner>& next = clipB_;
  poly.clear();
  for (Vec2 local : {Vec2{0, 0}, Vec2{box.x, 0}, box, Vec2{0, box.y}}) poly.push_back({m.apply(local), local});
  const struct {
    bool vertical;
    float limit;
    bool keepBelow;
  } edges[] = {{true, left, false}, {true, right, true}, {false, top, false}, {false, bottom, true}};
  for (const auto& e : edges) {
    next.clear();
    auto coord = [&](const ClipCorner& c) { return e.vertical ? c.at.x : c.at.y; };
    auto inside = [&](const ClipCorner& c) { return e.keepBelow ? coord(c) <= e.limit : coord(c) >= e.limit; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const ClipCorner& a = poly[i];
      const ClipCorner& b = poly[(i + 1) % poly.size()];
      if (inside(a)) next.push_back(a);
      if (inside(a) != inside(b)) {
        const float t = (e.limit - coord(a)) / (coord(b) - coord(a));
        ClipCorner c{a.at + (b.at - a.at) * t, a.local + (b.local - a.local) * t};
        (e.vertical ? c.at.x : c.at.y) = e.limit;  // exactly on the edge
        next.push_back(c);
      }
    }
    std::swap(poly, next);
    if (poly.size() < 3) return false;
  }
  return true;
}

void Renderer::drawText(const Text& t, const Affine& m, float alpha) {
  if (!t.fill.visible()) return;
  // Where the output has more pixels than the content (a high-density window), the lines
  // are rendered at the output's density and drawn back at content size, so they stay sharp.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl_, &sx, &sy);
  const float density = std::max({sx, sy, 1.0f});
  TTF_Font* font = nullptr;
  if (density == 1) {
    font = text_.font(t.style());
  } else {
    TextStyle dense = t.style();
    dense.size *= density;
    font = text_.font(dense);
  }
  if (!font) return;
  const TextLayout& layout = t.layout();
  std::vector<Vec2>& corners = outline_;
  for (const TextLayout::Line& line : layout.lines) {
    if (line.text.empty()) continue;
    const TextTexture& tex = textTexture(font, line.text);
    if (!tex.texture) continue;
    const float x0 = line.x, y0 = line.y;
    const float x1 = x0 + static_cast<float>(tex.w) / density, y1 = y0 + static_cast<float>(tex.h) / density;
    corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    fill(corners, &kQuad, m, t.fill, layout.size, alpha, tex.texture, &kQuadUv);
  }
}

void Renderer::fill(const std::vector<Vec2>& pts, const std::vector<int>* indices, const Affine& m, const Paint& paint,
                    Vec2 box, float alpha, SDL_Texture* tex, const std::vector<Vec2>* uv) {
  if (pts.size() < 3) return;
  use(tex);
  const std::size_t n = pts.size();
  const bool solid = paint.kind != Paint::Kind::Linear;
  const SDL_Color flat = toSdl(paint.color, alpha);
  const int base = static_cast<int>(batch_->vertices.size());
  SDL_Vertex* out = grow(batch_->vertices, n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 s = m.apply(pts[i]);
    const Vec2 t = uv ? (*uv)[i] : Vec2{};
    out[i] = {{s.x, s.y}, solid ? flat : toSdl(paintAt(paint, pts[i], box), alpha), {t.x, t.y}};
  }
  if (indices) {
    int* at = grow(batch_->indices, indices->size());
    for (int i : *indices) *at++ = base + i;
  } else {
    int* at = grow(batch_->indices, 3 * (n - 2));
    for (int i = 1; i + 1 < static_cast<int>(n); ++i) {
      *at++ = base;
      *at++ = base + i;
      *at++ = base + i + 1;
    }
  }
}

// A closed band of the given width centred on the outline, with mitred corners (limited to
// four half-widths so that sharp spikes stay bounded): an outer and an inner point for each
// distinct outline point, in the outline's own units.
void Renderer::makeBand(const std::vector<Vec2>& outline, float width, std::vector<Vec2>& band) {
  std::vector<Vec2>& p = strokePoints_;
  p.clear();
  band.clear();
  for (Vec2 q : outline) {
    if (p.empty() || length(q - p.back()) > 1e-5f) p.push_back(q);
  }
  while (p.size() > 1 && length(p.front() - p.back()) <= 1e-5f) p.pop_back();
  const std::size_t n = p.size();
  if (n < 2) return;
  const float half = width / 2;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
    const Vec2 d0 = normalized(cur - prev), d1 = normalized(next - cur);
    const Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
    const Vec2 mid = n0 + n1;
    const Vec2 dir = length(mid) > 1e-4f ? normalized(mid) : n1;
    const Vec2 off = dir * (half / std::max(dot(dir, n1), 0.25f));
    band.push_back(cur + off);
    band.push_back(cur - off);
  }
}

void Renderer::stroke(const std::vector<Vec2>& outline, float width, const Affine& m, Color c, float alpha) {
  if (!(width > 0) || c.a * alpha <= 0) return;
  makeBand(outline, width, bandScratch_);
  strokeBand(bandScratch_, m, c, alpha);
}

void Renderer::strokeBand(const std::vector<Vec2>& band, const Affine& m, Color c, float alpha) {
  const std::size_t n = band.size() / 2;
  if (n < 2) return;
  use(nullptr);
  const int base = static_cast<int>(batch_->vertices.size());
  const SDL_Color col = toSdl(c, alpha);
  SDL_Vertex* out = grow(batch_->vertices, band.size());
  for (Vec2 v : band) {
    const Vec2 s = m.apply(v);
    *out++ = {{s.x, s.y}, col, {0, 0}};
  }
  int* at = grow(batch_->indices, 6 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const int o = base + static_cast<int>(2 * i), in = o + 1;
    const int o2 = base + static_cast<int>(2 * ((i + 1) % n)), in2 = o2 + 1;
    for (int index : {o, in, o2, in, in2, o2}) *at++ = index;
  }
}

void Renderer::use(SDL_Texture* tex) {
  const SDL_BlendMode blend = tex ? textureBlend_ : SDL_BLENDMODE_BLEND;
  if (batch_->texture == tex && batch_->blend == blend) return;
  flush();
  batch_->texture = tex;
  batch_->blend = blend;
}

void Renderer::flush() {
  if (batch_->indices.empty()) {
    batch_->vertices.clear();
    return;
  }
  SDL_Texture* current = batch_->texture;
  const SDL_BlendMode blend = batch_->blend;
  ++pendingCount_;
  open(current, blend);
}

void Renderer::open(SDL_Texture* tex, SDL_BlendMode blend) {
  // The n-th batch of every frame fills the same slot, so the slots keep the room they need.
  if (pendingCount_ == pending_.size()) pending_.emplace_back();
  batch_ = &pending_[pendingCount_];
  batch_->texture = tex;
  batch_->blend = blend;
  batch_->vertices.clear();
  batch_->indices.clear();
}

void Renderer::send() {
  flush();
  if (slotPeak_.size() < pendingCount_ + 1) slotPeak_.resize(pendingCount_ + 1);
  slotsUsed_ = std::max(slotsUsed_, pendingCount_ + 1);
  for (std::size_t i = 0; i < pendingCount_; ++i) {
    const DrawBatch& b = pending_[i];
    slotPeak_[i] = std::max(slotPeak_[i], b.vertices.size());
    if (sendingToSdl_) {
      if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
      SDL_RenderGeometry(sdl_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                         static_cast<int>(b.indices.size()));
    }
    ++stats_.drawCalls;
    stats_.triangles += b.indices.size() / 3;
    if (capture_) capture_->push_back(b);
  }
  SDL_Texture* current = batch_->texture;
  const SDL_BlendMode blend = batch_->blend;
  pendingCount_ = 0;
  open(current, blend);
}

void Renderer::endFrame() {
  auto bytesOf = [](const ImageTexture& t) { return t.texture ? t.bytes : 0.0; };
  double held = 0;
  for (const auto& [path, img] : images_) held += bytesOf(img);
  const double budget = takesPlanes_ ? kPlanarPictureCacheBytes : kPictureCacheBytes;
  while (held > budget) {
    auto oldest = images_.end();
    for (auto it = images_.begin(); it != images_.end(); ++it) {
      if (!it->second.texture || it->second.drawnInFrame == frame_) continue;
      if (oldest == images_.end() || it->second.drawnInFrame < oldest->second.drawnInFrame) oldest = it;
    }
    if (oldest == images_.end()) break;  // everything held was drawn in this frame
    held -= bytesOf(oldest->second);
    if (oldest->second.texture == batch_->texture) batch_->texture = nullptr;  // the batch is empty
    SDL_DestroyTexture(oldest->second.texture);
    images_.erase(oldest);
  }
  // The least recently drawn lines are at the back.
  while (textBytes_ > kIdleTextBytes && !textLru_.empty() &&
         textLru_.back().second.drawnInFrame + kTextIdleFrames <= frame_) {
    dropLeastRecentText();
  }
  if (frame_ - slotWindowStart_ >= kBatchSlotFrames) releaseIdleBatchSlots();
  ++frame_;
}

void Renderer::releaseIdleBatchSlots() {
  // Between draws only the open batch (slot 0, empty) is live; the others hold what was sent.
  const std::size_t keep = std::max<std::size_t>(slotsUsed_, pendingCount_ + 1);
  if (pending_.size() > keep) pending_.resize(keep);
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    DrawBatch& b = pending_[i];
    const std::size_t peak = i < slotPeak_.size() ? slotPeak_[i] : 0;
    if (&b == batch_ && !b.vertices.empty()) continue;
    if (b.vertices.capacity() <= 2 * peak + 256) continue;
    const std::size_t peakIndices = b.vertices.empty() ? 0 : b.indices.size() * peak / b.vertices.size();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(peak);
    indices.reserve(std::max(peakIndices, 3 * peak / 2));
    b.vertices.swap(vertices);
    b.indices.swap(indices);
  }
  slotPeak_.assign(pending_.size(), 0);
  slotsUsed_ = 0;
  slotWindowStart_ = frame_;
}

const Renderer::ImageTexture& Renderer::image(const std::string& path) {
  auto [it, inserted] = images_.try_emplace(path);
  ImageTexture& img = it->second;
  img.drawnInFrame = frame_;
  if (!inserted && img.texture) return img;  // every frame: nothing to build
  const std::filesystem::path full = resources_ / path;
  std::error_code ec;
  if (!inserted) {
    // Still missing: try again only once the file has appeared or changed (a download).
    const auto stamp = std::filesystem::last_write_time(full, ec);
    if (ec || stamp == img.failedAt) return img;
  }
  if (inserted && preload_) img.texture = textureOf(preload_->take(full));
  std::string why;
  if (!img.texture) img.texture = loadTexture(full, why);
  if (!img.texture) {
    const auto stamp = std::filesystem::last_write_time(full, ec);
    img.failedAt = ec ? std::filesystem::file_time_type::min() : stamp;
    if (inserted) std::fprintf(stderr, "display: cannot load image %s: %s\n", full.c_str(), why.c_str());
    return img;
  }
  SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
  Uint32 format = 0;
  SDL_QueryTexture(img.texture, &format, nullptr, &img.w, &img.h);
  img.opaque = !SDL_ISPIXELFORMAT_ALPHA(format);
  img.bytes = textureBytesOf(format, img.w, img.h);
  return img;
}

SDL_Texture* Renderer::textureOf(const DecodedPicture& decoded) {
  if (decoded.planes) return createPlanarTexture(sdl_, *decoded.planes);
  return decoded.surface ? SDL_CreateTextureFromSurface(sdl_, decoded.surface.get()) : nullptr;
}

SDL_Texture* Renderer::loadTexture(const std::filesystem::path& file, std::string& why) {
  const std::optional<std::string> bytes = readWholeFile(file);
  if (!bytes) return why = "cannot read the file", nullptr;
  // As planes when it is a 4:2:0 JPEG and the renderer takes them, else as any picture.
  if (takesPlanes_) {
    if (const std::optional<JpegPlanes> planes = decodeJpegPlanes(*bytes)) {
      if (SDL_Texture* planar = createPlanarTexture(sdl_, *planes)) return planar;
    }
  }
  const SurfacePtr surface = decodePicture(*bytes, why);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, surface.get());
  if (!texture) why = SDL_GetError();
  return texture;
}

std::size_t Renderer::TextKeyHash::operator()(const TextKeyView& k) const {
  return std::hash<std::string_view>{}(k.text) ^ (std::hash<const void*>{}(k.font) * 31);
}

const Renderer::TextTexture& Renderer::textTexture(TTF_Font* font, const std::string& text) {
  if (auto it = textIndex_.find(TextKeyView{font, text}); it != textIndex_.end()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second);
    it->second->second.drawnInFrame = frame_;
    return it->second->second;
  }
  // Drawn once in white; the fill colour tints it through the vertex colours.
  TextTexture t;
  t.drawnInFrame = frame_;
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
    t.texture = SDL_CreateTextureFromSurface(sdl_, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
  }
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  textBytes_ += static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
  TextKey key{font, text};
  textLru_.emplace_front(key, t);
  textIndex_.emplace(std::move(key), textLru_.begin());
  while (textLru_.size() > 1 && (textLru_.size() > kTextCacheEntries || textBytes_ > kTextCacheBytes)) {
    dropLeastRecentText();
  }
  return textLru_.front().second;
}

void Renderer::dropLeastRecentText() {
  TextTexture& old = textLru_.back().second;
  if (old.texture) {
    send();  // it may still be waiting in a batch
    if (batch_->texture == old.texture) batch_->texture = nullptr;
    SDL_DestroyTexture(old.texture);
  }
  textBytes_ -= static_cast<std::size_t>(old.w) * static_cast<std::size_t>(old.h) * 4;
  textIndex_.erase(textLru_.back().first);
  textLru_.pop_back();
}

}  // namespace rt
