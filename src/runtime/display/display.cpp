/*
 * Creates scene objects and puts them into the tree. Each factory makes its node and leaves the
 * rest to place, which sets position and anchor, inserts the node and returns it.
 */
#include "runtime/display/display.h"

namespace rt {

Display::Display(float width, float height, std::unique_ptr<TextEngine> text)
    : width_(width), height_(height), text_(std::move(text)) {
  stage_->name = "stage";
  overlay_->name = "overlay";
}

// The default anchor is read at this moment, so setDefaultAnchor has to be called before the
// objects it should affect are created. A null parent means the stage; objects for the overlay
// need it passed explicitly.
template <class T>
std::shared_ptr<T> Display::place(Group* parent, std::shared_ptr<T> node, float x, float y) {
  node->x = x;
  node->y = y;
  node->anchorX = defaultAnchor_.x;
  node->anchorY = defaultAnchor_.y;
  (parent ? *parent : *stage_).insert(node);
  return node;
}

std::shared_ptr<Group> Display::newGroup(Group* parent) { return place(parent, std::make_shared<Group>(), 0, 0); }

std::shared_ptr<Rect> Display::newRect(Group* parent, float x, float y, float w, float h) {
  return place(parent, std::make_shared<Rect>(w, h), x, y);
}

std::shared_ptr<Rect> Display::newRoundedRect(Group* parent, float x, float y, float w, float h, float radius) {
  // A negative radius is passed on as 0.
  return place(parent, std::make_shared<Rect>(w, h, radius > 0 ? radius : 0), x, y);
}

std::shared_ptr<Circle> Display::newCircle(Group* parent, float x, float y, float radius) {
  return place(parent, std::make_shared<Circle>(radius), x, y);
}

std::shared_ptr<Polygon> Display::newPolygon(Group* parent, float x, float y, std::vector<Vec2> vertices) {
  return place(parent, std::make_shared<Polygon>(std::move(vertices)), x, y);
}

std::shared_ptr<Image> Display::newImage(Group* parent, const std::string& path, float x, float y, float w, float h) {
  return place(parent, std::make_shared<Image>(path, w, h), x, y);
}

std::shared_ptr<Text> Display::newText(Group* parent, const std::string& text, float x, float y, TextStyle style) {
  // The text engine is dereferenced here, so the Display must have been given one before text is
  // created.
  return place(parent, std::make_shared<Text>(*text_, text, std::move(style)), x, y);
}

}  // namespace rt
