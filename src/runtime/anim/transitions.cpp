#include "runtime/anim/transitions.h"

#include <algorithm>

namespace rt {

namespace {

float lerp(float a, float b, double f) { return static_cast<float>(a + (b - a) * f); }

Color lerp(Color a, Color b, double f) { return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)}; }

float* boxWidth(Node& n) {
  if (auto* r = dynamic_cast<Rect*>(&n)) return &r->width;
  if (auto* i = dynamic_cast<Image*>(&n)) return &i->width;
  return nullptr;
}

float* boxHeight(Node& n) {
  if (auto* r = dynamic_cast<Rect*>(&n)) return &r->height;
  if (auto* i = dynamic_cast<Image*>(&n)) return &i->height;
  return nullptr;
}

}  // namespace

TransitionId Transitions::to(const std::shared_ptr<Node>& node, TransitionSpec tween, Millis now) {
  if (!node || node->removed()) return {};
  const std::uint64_t id = next_++;
  const Millis start = now + std::max<Millis>(0, tween.delay);
  items_.push_back(Item{id, node, std::move(tween), start, false, 0, {}});
  return TransitionId(id);
}

bool Transitions::cancel(TransitionId id) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id.value(); });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

void Transitions::cancelAll(const Node* node) {
  std::erase_if(items_, [&](const Item& i) {
    auto n = i.node.lock();
    return !n || n.get() == node;
  });
}

bool Transitions::running(TransitionId id) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id.value(); });
}

void Transitions::complete(TransitionId id) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id.value(); });
  if (it == items_.end()) return;
  Item item = std::move(*it);
  items_.erase(it);
  if (item.tween.iterations <= 0) return;
  if (auto node = item.node.lock(); node && !node->removed()) {
    if (!item.begun) capture(item, *node);
    apply(item, *node, ease(item.tween.easing, 1.0));
  }
  if (item.tween.onComplete) item.tween.onComplete();
}

void Transitions::capture(Item& item, Node& node) {
  const TransitionTargets& to = item.tween.to;
  TransitionTargets& from = item.from;
  if (to.x) from.x = node.x;
  if (to.y) from.y = node.y;
  if (to.alpha) from.alpha = node.alpha;
  if (to.rotation) from.rotation = node.rotation;
  if (to.xScale) from.xScale = node.xScale;
  if (to.yScale) from.yScale = node.yScale;
  if (to.width)
    if (float* w = boxWidth(node)) from.width = *w;
  if (to.height)
    if (float* h = boxHeight(node)) from.height = *h;
  if (to.fill) from.fill = node.fill.color;
  item.begun = true;
}

void Transitions::apply(const Item& item, Node& node, double f) {
  const TransitionTargets& to = item.tween.to;
  const TransitionTargets& from = item.from;
  if (to.x) node.x = lerp(*from.x, *to.x, f);
  if (to.y) node.y = lerp(*from.y, *to.y, f);
  if (to.alpha) node.alpha = std::clamp(lerp(*from.alpha, *to.alpha, f), 0.0f, 1.0f);
  if (to.rotation) node.rotation = lerp(*from.rotation, *to.rotation, f);
  if (to.xScale) node.xScale = lerp(*from.xScale, *to.xScale, f);
  if (to.yScale) node.yScale = lerp(*from.yScale, *to.yScale, f);
  if (to.width && from.width)
    if (float* w = boxWidth(node)) *w = lerp(*from.width, *to.width, f);
  if (to.height && from.height)
    if (float* h = boxHeight(node)) *h = lerp(*from.height, *to.height, f);
  if (to.fill) node.fill = Paint::solid(lerp(*from.fill, *to.fill, f));
}

void Transitions::step(Millis now) {
  std::vector<std::function<void()>> completions;
  for (std::size_t i = 0; i < items_.size();) {
    Item& item = items_[i];
    auto node = item.node.lock();
    if (!node || node->removed()) {  // the object went away: the transition goes with it
      if (item.tween.onDropped) completions.push_back(std::move(item.tween.onDropped));
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (now < item.start) {
      ++i;
      continue;
    }
    if (!item.begun) capture(item, *node);
    const Millis duration = std::max<Millis>(item.tween.time, 0);
    bool finished = false;
    while (!finished) {
      const double t = duration > 0 ? (now - item.start) / duration : 1.0;
      if (t < 1.0) {
        apply(item, *node, ease(item.tween.easing, t));
        break;
      }
      apply(item, *node, ease(item.tween.easing, 1.0));
      ++item.iterationsDone;
      const bool endless = item.tween.iterations <= 0;
      if (!endless && item.iterationsDone >= item.tween.iterations) {
        finished = true;
        break;
      }
      // Next iteration starts from the same start values (a repeat, not a continuation).
      item.start += duration > 0 ? duration : 1;
      if (duration <= 0) break;
    }
    if (finished) {
      if (item.tween.onComplete) completions.push_back(std::move(item.tween.onComplete));
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  for (auto& done : completions) done();
}

}  // namespace rt
