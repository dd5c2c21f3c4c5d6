#include "support/layout_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tessaly::testing {

namespace {

// Rounding of measured and transformed sizes: half a pixel either way is not a fault.
constexpr float kSlack = 0.5f;

struct Shown {
  const rt::Node* node;
  rt::Bounds bounds;
};

std::string describe(const rt::Node& node) {
  std::string label = node.kindName();
  if (!node.name.empty()) label += " '" + node.name + "'";
  if (node.kind() == rt::NodeKind::Text) label += " \"" + static_cast<const rt::Text&>(node).text() + "\"";
  return label;
}

std::string box(const rt::Bounds& b) {
  std::ostringstream out;
  out << "[" << std::lround(b.xMin) << "," << std::lround(b.yMin) << " – " << std::lround(b.xMax) << ","
      << std::lround(b.yMax) << "]";
  return out.str();
}

// Overlap of two boxes by more than the slack along both axes.
bool overlap(const rt::Bounds& a, const rt::Bounds& b) {
  return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kSlack &&
         std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > kSlack;
}

bool inside(const rt::Bounds& inner, const rt::Bounds& outer) {
  return inner.xMin >= outer.xMin - kSlack && inner.yMin >= outer.yMin - kSlack && inner.xMax <= outer.xMax + kSlack &&
         inner.yMax <= outer.yMax + kSlack;
}

bool isShape(const rt::Node& node) {
  switch (node.kind()) {
    case rt::NodeKind::Rect:
    case rt::NodeKind::RoundedRect:
    case rt::NodeKind::Circle:
    case rt::NodeKind::Image: return true;
    default: return false;
  }
}

// A text's box is its lines' full height; the letters leave some of it empty above and below.
constexpr float kUnusedLineHeight = 0.12f;

rt::Bounds inkBounds(const rt::Text& text, rt::Bounds b) {
  const auto& layout = text.layout();
  if (layout.size.y <= 0) return b;
  const float scale = b.height() / layout.size.y;
  const float trim = kUnusedLineHeight * layout.lineHeight * scale;
  b.yMin += trim;
  b.yMax -= trim;
  return b;
}

bool opaqueShape(const rt::Node& node) { return isShape(node) && node.effectiveAlpha() > 0.99f; }

// Everything drawn, in drawing order (back to front); texts by the extent of their letters.
void collect(const rt::Node& node, std::vector<Shown>& out) {
  if (!node.visible || node.alpha <= 0.01f || node.removed()) return;
  if (node.kind() == rt::NodeKind::Group) {
    for (const auto& child : static_cast<const rt::Group&>(node).children()) collect(*child, out);
    return;
  }
  rt::Bounds b = node.contentBounds();
  if (b.empty()) return;
  if (node.kind() == rt::NodeKind::Text) b = inkBounds(static_cast<const rt::Text&>(node), b);
  // A turned picture is a spinning ring or star: what it covers is its own box about its
  // centre, not the box of its turned corners.
  if (node.kind() == rt::NodeKind::Image && std::fmod(node.rotation, 90.0f) != 0) {
    const auto& image = static_cast<const rt::Image&>(node);
    const float scale = std::hypot(node.screenTransform().a, node.screenTransform().b);
    const float halfW = image.width * scale / 2, halfH = image.height * scale / 2;
    const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    b = {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
  }
  out.push_back({&node, b});
}

// True when an opaque shape drawn between `below` and `above` hides `below` where they meet.
bool hiddenBetween(const std::vector<Shown>& shown, std::size_t below, std::size_t above) {
  const rt::Bounds& a = shown[below].bounds;
  const rt::Bounds& b = shown[above].bounds;
  const rt::Bounds meet{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
                        std::min(a.yMax, b.yMax)};
  for (std::size_t k = below + 1; k < above; ++k) {
    if (opaqueShape(*shown[k].node) && inside(meet, shown[k].bounds)) return true;
  }
  return false;
}

// The same for the boxes `a` and `b`, one of them a button's whole area: the shapes inside
// either are its own disc, picture and ring, and hide nothing of it.
bool hiddenBetweenButtons(const std::vector<Shown>& shown, std::size_t below, std::size_t above, const rt::Bounds& a,
                          const rt::Bounds& b) {
  const rt::Bounds meet{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
                        std::min(a.yMax, b.yMax)};
  for (std::size_t k = below + 1; k < above; ++k) {
    const rt::Bounds& shape = shown[k].bounds;
    if (inside(shape, a) || inside(shape, b)) continue;
    if (opaqueShape(*shown[k].node) && inside(meet, shape)) return true;
  }
  return false;
}

// A button is what a tap reaches together with the ring turning around it: a picture with no
// listener of its own, centred on the target and not much larger.
struct Button {
  std::size_t target;  // in `shown`
  rt::Bounds area;
};

rt::Vec2 centreOf(const rt::Bounds& b) { return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2}; }

bool ringOf(const Shown& picture, const Shown& target) {
  if (picture.node->kind() != rt::NodeKind::Image || picture.node->onTouch) return false;
  const rt::Vec2 a = centreOf(picture.bounds), b = centreOf(target.bounds);
  const float across = std::max(target.bounds.width(), target.bounds.height());
  return std::fabs(a.x - b.x) <= 1 && std::fabs(a.y - b.y) <= 1 && picture.bounds.width() > across &&
         picture.bounds.width() <= 2 * across;
}

// Every touch target but a cover over the whole screen (a window swallowing the touches under it).
std::vector<Button> buttons(const std::vector<Shown>& shown, float screenWidth, float screenHeight) {
  std::vector<Button> found;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (!shown[i].node->onTouch) continue;
    Button button{i, shown[i].bounds};
    for (const Shown& picture : shown) {
      if (ringOf(picture, shown[i])) button.area.add(picture.bounds);
    }
    if (button.area.width() >= screenWidth - kSlack && button.area.height() >= screenHeight - kSlack) continue;
    found.push_back(button);
  }
  return found;
}

}  // namespace

std::vector<std::string> layoutProblems(const rt::Group& root, float screenWidth, float screenHeight) {
  std::vector<Shown> shown;
  collect(root, shown);
  const rt::Bounds screen{0, 0, screenWidth, screenHeight};
  std::vector<std::string> problems;

  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Shown& s = shown[i];
    if (!inside(s.bounds, screen)) problems.push_back(describe(*s.node) + " is off the screen at " + box(s.bounds));

    if (s.node->kind() != rt::NodeKind::Text) continue;
    const auto& text = static_cast<const rt::Text&>(*s.node);
    if (text.style().width > 0) {
      for (const auto& line : text.layout().lines) {
        if (line.width > text.style().width + kSlack) {
          problems.push_back(describe(text) + " runs out of its " + std::to_string(std::lround(text.style().width)) +
                             " px box: \"" + line.text + "\"");
        }
      }
    }
    // The shape drawn last below the text's centre is its bar or button: the text stays on it.
    const rt::Vec2 centre{(s.bounds.xMin + s.bounds.xMax) / 2, (s.bounds.yMin + s.bounds.yMax) / 2};
    for (std::size_t j = i; j-- > 0;) {
      const Shown& under = shown[j];
      if (!isShape(*under.node) || !under.bounds.contains(centre)) continue;
      if (under.bounds.width() >= screenWidth - kSlack && under.bounds.height() >= screenHeight - kSlack) break;
      if (!inside(s.bounds, under.bounds)) {
        problems.push_back(describe(text) + " " + box(s.bounds) + " runs out of " + describe(*under.node) + " " +
                           box(under.bounds));
      }
      break;
    }
  }

  // A text on a button is its label and stays inside it; one reaching onto it from outside lies
  // under the player's finger or the turning ring. Buttons may nest (an icon on its disc), but
  // none reaches onto another one's target.
  const std::vector<Button> all = buttons(shown, screenWidth, screenHeight);
  for (std::size_t n = 0; n < all.size(); ++n) {
    const Button& button = all[n];
    const rt::Node& target = *shown[button.target].node;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Shown& s = shown[i];
      if (s.node->kind() != rt::NodeKind::Text || !overlap(s.bounds, button.area) || inside(s.bounds, button.area))
        continue;
      const auto [below, above] = std::minmax(i, button.target);
      if (hiddenBetweenButtons(shown, below, above, s.bounds, button.area)) continue;
      problems.push_back(describe(*s.node) + " " + box(s.bounds) + " lies on the button " + describe(target) + " " +
                         box(button.area));
    }
    for (std::size_t m = n + 1; m < all.size(); ++m) {
      const Button& other = all[m];
      if (inside(button.area, other.area) || inside(other.area, button.area)) continue;
      // Two rings may brush each other: neither is under a finger.
      if (!overlap(button.area, shown[other.target].bounds) && !overlap(shown[button.target].bounds, other.area))
        continue;
      if (hiddenBetweenButtons(shown, button.target, other.target, button.area, other.area)) continue;
      problems.push_back("touch targets " + describe(target) + " " + box(button.area) + " and " +
                         describe(*shown[other.target].node) + " " + box(other.area) + " overlap");
    }
  }

  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const rt::Node& a = *shown[i].node;
      const rt::Node& b = *shown[j].node;
      if (!overlap(shown[i].bounds, shown[j].bounds) || hiddenBetween(shown, i, j)) continue;
      const bool texts = a.kind() == rt::NodeKind::Text && b.kind() == rt::NodeKind::Text;
      // A text drawn twice, a little apart, is a shadow or an outline.
      if (texts && static_cast<const rt::Text&>(a).text() != static_cast<const rt::Text&>(b).text()) {
        problems.push_back(describe(a) + " overlaps " + describe(b));
      }
    }
  }
  return problems;
}

}  // namespace tessaly::testing
