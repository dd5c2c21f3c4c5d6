#pragma once
// Small value types shared by the scene graph, the renderer and input.
#include <algorithm>
#include <cmath>

namespace rt {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

// Axis-aligned box in screen (content) coordinates.
struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool empty() const { return xMax < xMin || yMax < yMin; }
  bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  static Bounds none() { return {1, 1, 0, 0}; }
  void add(Vec2 p) {
    if (empty()) {
      *this = {p.x, p.y, p.x, p.y};
      return;
    }
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    if (b.empty()) return;
    add(Vec2{b.xMin, b.yMin});
    add(Vec2{b.xMax, b.yMax});
  }
};

// 2D affine transform: [a c e; b d f].
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  friend Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
  }
  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotateDegrees(float deg) {
    const float r = deg * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
  }
  // Inverse; a degenerate transform (zero scale) maps everything to the origin.
  Affine inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float id = 1 / det;
    return {d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// A fill: nothing, one colour, or a linear gradient from `color` to `to` along `direction`
// ("down", "up", "left", "right"; down means `color` at the top).
struct Paint {
  enum class Kind { None, Solid, Linear };
  Kind kind = Kind::None;
  Color color{};
  Color to{};
  enum class Direction { Down, Up, Left, Right } direction = Direction::Down;

  static Paint none() { return {}; }
  static Paint solid(Color c) { return {Kind::Solid, c, c, Direction::Down}; }
  static Paint solid(float r, float g, float b, float a = 1) { return solid(Color{r, g, b, a}); }
  static Paint linear(Color from, Color to, Direction dir = Direction::Down) { return {Kind::Linear, from, to, dir}; }
  bool visible() const { return kind != Kind::None; }
};

}  // namespace rt
