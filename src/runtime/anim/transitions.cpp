/*
 * Moves properties of display objects towards target values as the clock is stepped. A started
 * transition is appended to a list ordered by id and indexed by its object; a step captures its
 * start values once the delay is over, writes the eased values and collects the callbacks of those
 * that ended. Ending only marks an item, so references and positions hold during a pass; the sweep
 * removes marked items, and the callbacks run last.
 */
#include "runtime/anim/transitions.h"

#include <algorithm>

namespace rt {

namespace {

float lerp(float a, float b, double f) { return static_cast<float>(a + (b - a) * f); }

Color lerp(Color a, Color b, double f) {
  return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}

float* boxWidth(Node& n) {
  switch (n.kind()) {
    case NodeKind::Rect:
    case NodeKind::RoundedRect: return &static_cast<Rect&>(n).width;
    case NodeKind::Image: return &static_cast<Image&>(n).width;
    default: return nullptr;
  }
}

float* boxHeight(Node& n) {
  switch (n.kind()) {
    case NodeKind::Rect:
    case NodeKind::RoundedRect: return &static_cast<Rect&>(n).height;
    case NodeKind::Image: return &static_cast<Image&>(n).height;
    default: return nullptr;
  }
}

}  // namespace

TransitionId Transitions::to(const std::shared_ptr<Node>& node, TransitionSpec tween, Millis now) {
  if (!node || node->removed()) return {};
  const std::uint64_t id = next_++;
  const Millis start = now + std::max<Millis>(0, tween.delay);
  // Ids only grow and items are appended, which keeps the list sorted for the binary search in
  // find.
  items_.push_back(Item{id, node, node.get(), std::move(tween), start, false, true, 0, {}});
  byNode_[node.get()].push_back(id);
  ++live_;
  return TransitionId(id);
}

const Transitions::Item* Transitions::find(std::uint64_t id) const {
  // An ended item keeps its id until the sweep, so a match counts only while it is live.
  auto it = std::lower_bound(items_.begin(), items_.end(), id, [](const Item& i, std::uint64_t v) { return i.id < v; });
  return it != items_.end() && it->id == id && it->live ? &*it : nullptr;
}

Transitions::Item* Transitions::find(std::uint64_t id) {
  return const_cast<Item*>(static_cast<const Transitions*>(this)->find(id));
}

void Transitions::retire(Item& item) {
  item.live = false;
  --live_;
  item.tween = {};  // let go of what the callbacks hold now, as an erase would
  item.node.reset();
}

void Transitions::end(Item& item) {
  if (auto it = byNode_.find(item.key); it != byNode_.end()) {
    std::erase(it->second, item.id);
    if (it->second.empty()) byNode_.erase(it);
  }
  retire(item);
}

void Transitions::sweep() {
  // Ended items stay as markers (the ids stay in order) until they are a good part of the
  // list, so one pass moves each live item only now and then.
  const std::size_t ended = items_.size() - live_;
  // With 10 live items the sweep waits for 64 ended ones, with 300 live for 150.
  if (ended == 0 || ended < std::max<std::size_t>(64, live_ / 2)) return;
  std::erase_if(items_, [](const Item& i) { return !i.live; });
}

// Runs no callbacks; the id counter goes on, so an id handed out earlier cannot match a later
// transition.
void Transitions::clear() {
  items_.clear();
  byNode_.clear();
  live_ = 0;
}

bool Transitions::cancel(TransitionId id) {
  Item* item = find(id.value());
  if (!item) return false;
  end(*item);
  sweep();
  return true;
}

void Transitions::cancelAll(const Node* node) {
  auto it = byNode_.find(node);
  if (it == byNode_.end()) return;
  // The ids are moved out because erasing the entry destroys its list; with the entry gone, retire
  // is enough.
  const std::vector<std::uint64_t> ids = std::move(it->second);
  byNode_.erase(it);
  for (std::uint64_t id : ids) {
    if (Item* item = find(id)) retire(*item);
  }
  sweep();
}

void Transitions::complete(TransitionId id) {
  Item* found = find(id.value());
  if (!found) return;
  // The item is taken out and ended before its callback runs, so the callback may start or cancel
  // transitions. The id and key that end needs are plain values and survive the move.
  Item item = std::move(*found);
  end(*found);
  if (item.tween.iterations <= 0) return;
  if (auto node = item.node.lock(); node && !node->removed()) {
    if (!item.begun) capture(item, *node);
    // ContinuousLoop gives 0 here, so its start values are written.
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
  // A node without a box leaves the start width unset, and apply then skips it.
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
  // Back easings leave [0, 1]: a fade from 0 to 1 with InBack would be about -0.09 halfway.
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
  // Only the items there now: completions (which may start more) run after the pass.
  const std::size_t count = items_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Item& item = items_[i];
    if (!item.live) continue;
    // An object that has not expired stays alive while its item is stepped (no game code runs
    // before the completions, after the pass), so it is reached through its plain pointer.
    Node* node = item.node.expired() ? nullptr : item.key;
    if (!node || node->removed()) {  // the object went away: the transition goes with it
      if (item.tween.onDropped) completions.push_back(std::move(item.tween.onDropped));
      end(item);
      continue;
    }
    if (now < item.start) continue;
    if (!item.begun) capture(item, *node);
    const Millis duration = std::max<Millis>(item.tween.time, 0);
    bool finished = false;
    // A late step runs through the iterations it missed: with time 100, 3 iterations and start 0,
    // now = 250 finishes two, moves the start to 200 and applies t = 0.5.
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
      // Without a duration t is always 1, so an endless transition would never leave this loop; it
      // does one iteration a step instead.
      if (duration <= 0) break;
    }
    if (finished) {
      if (item.tween.onComplete) completions.push_back(std::move(item.tween.onComplete));
      end(item);
    }
  }
  sweep();
  // The callbacks are held in a local list, so one that cancels another transition does not stop a
  // callback already collected.
  for (auto& done : completions) done();
}

}  // namespace rt
