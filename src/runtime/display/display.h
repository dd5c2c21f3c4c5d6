#pragma once
// The display: the stage (the game's scene graph), the overlay above it (native alerts and
// text fields) and factories that create objects inside a parent group.
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/node.h"

namespace rt {

class Display {
 public:
  Display(float width, float height, std::unique_ptr<TextEngine> text);

  float width() const { return width_; }
  float height() const { return height_; }
  TextEngine& textEngine() { return *text_; }

  Group& stage() { return *stage_; }
  Group& overlay() { return *overlay_; }
  const std::shared_ptr<Group>& stageRef() const { return stage_; }
  const std::shared_ptr<Group>& overlayRef() const { return overlay_; }

  // The anchor every new object starts with (the game sets top-left at start-up).
  void setDefaultAnchor(float ax, float ay) { defaultAnchor_ = {ax, ay}; }

  // Factories: the object is created at (x, y) inside `parent` (the stage when null).
  std::shared_ptr<Group> newGroup(Group* parent = nullptr);
  std::shared_ptr<Rect> newRect(Group* parent, float x, float y, float w, float h);
  std::shared_ptr<Rect> newRoundedRect(Group* parent, float x, float y, float w, float h, float radius);
  std::shared_ptr<Circle> newCircle(Group* parent, float x, float y, float radius);
  std::shared_ptr<Polygon> newPolygon(Group* parent, float x, float y, std::vector<Vec2> vertices);
  std::shared_ptr<Image> newImage(Group* parent, const std::string& path, float x, float y, float w, float h);
  std::shared_ptr<Text> newText(Group* parent, const std::string& text, float x, float y, TextStyle style);

 private:
  template <class T>
  std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> node, float x, float y);

  float width_, height_;
  std::unique_ptr<TextEngine> text_;
  std::shared_ptr<Group> stage_ = std::make_shared<Group>();
  std::shared_ptr<Group> overlay_ = std::make_shared<Group>();
  Vec2 defaultAnchor_{0, 0};
};

}  // namespace rt
