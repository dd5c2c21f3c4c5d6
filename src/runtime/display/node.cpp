/*
 * Keeps the scene tree linked and answers where a node lies and whether a point hits it. Groups
 * own their children through shared pointers while each child points back with a raw one, so
 * insert, detach and clear change both sides together. Bounds and hit tests go through
 * screenTransform, which combines the local transforms up to the root; shapes bring the screen
 * point back into their own box and test it there.
 */
#include "runtime/display/node.h"

#include <algorithm>

namespace rt {

const char* Node::kindName() const {
  switch (kind_) {
    case NodeKind::Group: return "group";
    case NodeKind::Rect: return "rect";
    case NodeKind::RoundedRect: return "roundedRect";
    case NodeKind::Circle: return "circle";
    case NodeKind::Polygon: return "polygon";
    case NodeKind::Image: return "image";
    case NodeKind::Text: return "text";
  }
  return "?";
}

void Node::removeSelf() {
  if (removed_) return;
  // Keep ourselves alive until the subtree is marked, even if the parent held the last owner.
  auto keep = shared_from_this();
  // detach clears parent_ and erases the parent's shared pointer, so from here on `keep` may be
  // the node's only owner.
  if (parent_) parent_->detach(this);
  markRemoved();
}

void Node::markRemoved() { removed_ = true; }

void Node::toFront() {
  if (!parent_) return;
  auto& kids = parent_->children_;
  auto it = std::find_if(kids.begin(), kids.end(), [this](const auto& c) { return c.get() == this; });
  // Rotating by one place keeps the order of the others: moving b in a b c d gives a c d b.
  if (it != kids.end()) std::rotate(it, it + 1, kids.end());
}

void Node::toBack() {
  if (!parent_) return;
  auto& kids = parent_->children_;
  auto it = std::find_if(kids.begin(), kids.end(), [this](const auto& c) { return c.get() == this; });
  if (it != kids.end()) std::rotate(kids.begin(), it, it + 1);
}

Affine Node::localTransform() const {
  Affine m = Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale);
  if (kind_ == NodeKind::Group) return m;
  const Vec2 box = boxSize();
  // The anchor shift acts first, in unscaled box units: with x 100, anchorX 0.5, width 40 and
  // xScale 2, an unturned box starts at 100 - 20 × 2 = 60.
  return m * Affine::translate(-anchorX * box.x, -anchorY * box.y);
}

Affine Node::screenTransform() const {
  Affine m = localTransform();
  // Ancestors multiply on the left, so a point goes through the innermost transform first.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Bounds Node::contentBounds() const {
  const Affine m = screenTransform();
  const Vec2 box = boxSize();
  Bounds b = Bounds::none();
  // Once the box is turned, a different corner may be outermost, so all four are added.
  for (Vec2 corner : {Vec2{0, 0}, Vec2{box.x, 0}, Vec2{0, box.y}, box}) b.add(m.apply(corner));
  return b;
}

bool Node::hits(Vec2 screenPoint) const {
  const Vec2 p = screenTransform().inverse().apply(screenPoint);
  const Vec2 box = boxSize();
  return p.x >= 0 && p.y >= 0 && p.x <= box.x && p.y <= box.y;
}

bool Node::effectivelyVisible() const {
  // The ancestors' removed flags need no look, because removing a group marks its whole subtree.
  if (removed_) return false;
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible) return false;
  }
  return true;
}

float Node::effectiveAlpha() const {
  float a = 1;
  for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
  return a;
}

// --- Group -------------------------------------------------------------------------------

Vec2 Group::boxSize() const {
  const Bounds b = contentBounds();
  return b.empty() ? Vec2{} : Vec2{b.width(), b.height()};
}

Bounds Group::contentBounds() const {
  Bounds b = Bounds::none();
  for (const auto& c : children_) {
    if (c->visible) b.add(c->contentBounds());
  }
  return b;
}

bool Group::hits(Vec2 screenPoint) const {
  return std::any_of(children_.begin(), children_.end(),
                     [&](const auto& c) { return c->visible && c->hits(screenPoint); });
}

void Group::insert(const std::shared_ptr<Node>& child) { insert(children_.size(), child); }

void Group::insert(std::size_t index, const std::shared_ptr<Node>& child) {
  if (!child || child.get() == this || child->removed_) return;
  for (const Group* p = this; p; p = p->parent_) {
    if (p == child.get()) return;  // would make a cycle
  }
  // `child` may refer to the very list element that detach erases, so a copy holds the node
  // meanwhile.
  auto keep = child;
  if (child->parent_) child->parent_->detach(child.get());
  // Clamped only after the detach, which shortens this same list when the child was already here:
  // moving a in a b c to index 3 leaves b c, so it goes in at 2.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
}

void Group::clear() {
  auto kids = std::move(children_);
  children_.clear();
  for (auto& c : kids) {
    c->parent_ = nullptr;
    c->markRemoved();
  }
}

void Group::detach(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  // Must precede the erase, which can destroy the child.
  child->parent_ = nullptr;
  children_.erase(it);
}

void Group::markRemoved() {
  Node::markRemoved();
  for (auto& c : children_) c->markRemoved();
}

// --- Shapes ------------------------------------------------------------------------------

bool Rect::hits(Vec2 screenPoint) const {
  const Vec2 p = screenTransform().inverse().apply(screenPoint);
  if (p.x < 0 || p.y < 0 || p.x > width || p.y > height) return false;
  // Limiting the radius to half of each side keeps the clamp ranges below from crossing.
  const float r = std::min({cornerRadius, width / 2, height / 2});
  if (r <= 0) return true;
  // Outside the rounded corners?
  const float cx = std::clamp(p.x, r, width - r), cy = std::clamp(p.y, r, height - r);
  // Distance to the nearest point of the box inset by r: in a 100 × 40 box with r 10, (2, 3)
  // clamps to (10, 10), and 64 + 49 > 100 is a miss.
  const float dx = p.x - cx, dy = p.y - cy;
  return dx * dx + dy * dy <= r * r;
}

bool Circle::hits(Vec2 screenPoint) const {
  const Vec2 p = screenTransform().inverse().apply(screenPoint);
  const float dx = p.x - radius, dy = p.y - radius;
  return dx * dx + dy * dy <= radius * radius;
}

Polygon::Polygon(std::vector<Vec2> vertices) : Node(NodeKind::Polygon) {
  Bounds b = Bounds::none();
  for (Vec2 v : vertices) b.add(v);
  if (b.empty()) b = {0, 0, 0, 0};
  for (Vec2& v : vertices) v = v - Vec2{b.xMin, b.yMin};
  points_ = std::move(vertices);
  size_ = {b.width(), b.height()};
}

bool Polygon::hits(Vec2 screenPoint) const {
  const Vec2 p = screenTransform().inverse().apply(screenPoint);
  bool inside = false;  // even-odd rule
  for (std::size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
    const Vec2 a = points_[i], b = points_[j];
    // An edge counts only when its ends lie on different sides of the point's height, so level
    // edges drop out and the division is never by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace rt
