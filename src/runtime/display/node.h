#pragma once
// The retained scene graph. Positions, sizes and font sizes are in content units (the
// screen's own size: the game lays everything out in fractions of it). A node's (x, y) is
// the position of its anchor point in its parent's coordinates; the anchor is a fraction of
// the node's own box, top-left (0, 0) unless set otherwise. Rotation (degrees, clockwise)
// and scale apply around the anchor. Groups have no box of their own: their origin is at
// (x, y) and their children are placed relative to it.
//
// A parent owns its children. Handles that outlive an object are `Ref`s: once the object is
// removed (directly or with an ancestor) every `Ref` naming it reads as absent.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/display/geometry.h"
#include "runtime/display/shape_geometry.h"
#include "runtime/display/text_engine.h"

namespace rt {

class Group;
class Renderer;
struct TouchEvent;

enum class NodeKind { Group, Rect, RoundedRect, Circle, Polygon, Image, Text };

class Node : public std::enable_shared_from_this<Node> {
 public:
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeKind kind() const { return kind_; }
  const char* kindName() const;

  // Common properties, read and written directly (transitions write them too).
  std::string name;  // for tests, dumps and the log
  float x = 0, y = 0;
  float rotation = 0;  // degrees, clockwise
  float xScale = 1, yScale = 1;
  float alpha = 1;  // opacity 0..1, multiplied down the tree
  bool visible = true;
  float anchorX = 0, anchorY = 0;
  Paint fill = Paint::solid(Color{1, 1, 1, 1});
  Color strokeColor{1, 1, 1, 1};
  float strokeWidth = 0;
  // Objects with alpha 0 are not hit unless this is set (a full-screen touch blocker).
  bool hitTestable = false;
  // Buttons react only while enabled (their owners switch it; the runtime never does).
  bool enabled = true;
  // Keyboard play: the focus ring can reach this touch target (buttons, alert buttons, text
  // fields); `keyboardName` is what is read aloud for it when it shows no text of its own.
  // Tab goes through the targets by `keyboardOrder` (lower first), then in reading order.
  bool keyboardFocusable = false;
  std::string keyboardName;
  int keyboardOrder = 0;

  // Touch listener: return true when the event was handled, false to let it go on to the
  // object below. Absent: the object is not a touch target.
  std::function<bool(const TouchEvent&)> onTouch;

  // Size of the node's own box in its local units (before scale); groups report their
  // content's extent. Texts are measured.
  virtual Vec2 boxSize() const = 0;

  Group* parent() const { return parent_; }
  bool removed() const { return removed_; }
  // Detaches the node from its parent and marks it and its whole subtree removed.
  void removeSelf();
  void toFront();
  void toBack();

  // Local transform (node box -> parent coordinates) and the full one (-> screen).
  Affine localTransform() const;
  Affine screenTransform() const;
  // Bounds of what the node shows, in screen coordinates; for groups the union of the
  // visible children (empty when there are none).
  virtual Bounds contentBounds() const;
  // True when the screen point lies on the node's shape (ignores visibility and listeners).
  virtual bool hits(Vec2 screenPoint) const;
  // Visible here and in every ancestor, and not removed.
  bool effectivelyVisible() const;
  float effectiveAlpha() const;

 protected:
  explicit Node(NodeKind k) : kind_(k) {}
  friend class Group;
  virtual void markRemoved();

 private:
  friend class Renderer;
  NodeKind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  mutable std::unique_ptr<ShapeGeometry> geometry_;  // the renderer's, made on first draw
};

class Group final : public Node {
 public:
  Group() : Node(NodeKind::Group) {}
  Vec2 boxSize() const override;
  Bounds contentBounds() const override;
  bool hits(Vec2 screenPoint) const override;

  // Appends `child` on top (taking it out of its old parent first); `index` inserts below
  // the child at that position.
  void insert(const std::shared_ptr<Node>& child);
  void insert(std::size_t index, const std::shared_ptr<Node>& child);
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  // Removes every child (each counts as removed).
  void clear();

 private:
  friend class Node;
  void detach(Node* child);
  void markRemoved() override;
  std::vector<std::shared_ptr<Node>> children_;
};

// Rectangles, rounded rectangles and images share a plain width × height box.
class Rect final : public Node {
 public:
  Rect(float w, float h, float radius = 0)
      : Node(radius > 0 ? NodeKind::RoundedRect : NodeKind::Rect), width(w), height(h), cornerRadius(radius) {}
  Vec2 boxSize() const override { return {width, height}; }
  bool hits(Vec2 screenPoint) const override;
  float width, height;
  float cornerRadius;
};

class Circle final : public Node {
 public:
  explicit Circle(float r) : Node(NodeKind::Circle), radius(r) {}
  Vec2 boxSize() const override { return {2 * radius, 2 * radius}; }
  bool hits(Vec2 screenPoint) const override;
  float radius;
};

// A closed polygon; its vertices are given relative to any origin and the box is their
// bounding box, so the anchor works as for any other object.
class Polygon final : public Node {
 public:
  explicit Polygon(std::vector<Vec2> vertices);
  Vec2 boxSize() const override { return size_; }
  bool hits(Vec2 screenPoint) const override;
  // Vertices relative to the box's top-left corner.
  const std::vector<Vec2>& points() const { return points_; }

 private:
  std::vector<Vec2> points_;
  Vec2 size_;
};

class Image final : public Node {
 public:
  Image(std::string file, float w, float h) : Node(NodeKind::Image), path(std::move(file)), width(w), height(h) {}
  Vec2 boxSize() const override { return {width, height}; }
  std::string path;  // inside the resources folder ("images/coin.png")
  float width, height;
};

class Text final : public Node {
 public:
  Text(TextEngine& engine, std::string text, TextStyle style)
      : Node(NodeKind::Text), engine_(&engine), text_(std::move(text)), style_(std::move(style)) {}
  Vec2 boxSize() const override { return layout().size; }

  const std::string& text() const { return text_; }
  void setText(std::string t) {
    text_ = std::move(t);
    layout_ = nullptr;
  }
  const TextStyle& style() const { return style_; }
  void setStyle(TextStyle s) {
    style_ = std::move(s);
    layout_ = nullptr;
  }
  void setSize(float size) {
    style_.size = size;
    layout_ = nullptr;
  }
  const TextLayout& layout() const {
    if (!layout_ || layoutGeneration_ != engine_->generation()) {
      layout_ = &engine_->layout(text_, style_);
      layoutGeneration_ = engine_->generation();
    }
    return *layout_;
  }

 private:
  TextEngine* engine_;
  std::string text_;
  TextStyle style_;
  // The engine's layout of this text, kept while the engine's generation says it is there.
  mutable const TextLayout* layout_ = nullptr;
  mutable std::uint64_t layoutGeneration_ = 0;
};

// A weak handle to a display object: absent once the object is removed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const std::shared_ptr<T>& p) : ptr_(p) {}  // NOLINT(google-explicit-constructor)
  // From another kind of handle: up the hierarchy always; down only when the object is of
  // that kind, else the handle is absent.
  template <class U>
  Ref(const std::shared_ptr<U>& p) : ptr_(convert(p)) {}  // NOLINT(google-explicit-constructor)
  std::shared_ptr<T> lock() const {
    auto p = ptr_.lock();
    return p && !p->removed() ? p : nullptr;
  }
  // The object while it is present, else null; the tree keeps it alive while it is shown.
  T* get() const { return lock().get(); }
  explicit operator bool() const { return lock() != nullptr; }
  bool present() const { return lock() != nullptr; }
  // Removes the object if present and forgets it.
  void remove() {
    if (auto p = lock()) p->removeSelf();
    ptr_.reset();
  }
  void reset() { ptr_.reset(); }

 private:
  template <class U>
  static std::shared_ptr<T> convert(const std::shared_ptr<U>& p) {
    if constexpr (std::is_convertible_v<U*, T*>) {
      return p;
    } else {
      return std::dynamic_pointer_cast<T>(p);
    }
  }
  std::weak_ptr<T> ptr_;
};

}  // namespace rt
