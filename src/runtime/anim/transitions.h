#pragma once
// Property transitions on display objects, stepped by the loop's clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/anim/easing.h"
#include "runtime/core/clock.h"
#include "runtime/core/id.h"
#include "runtime/display/node.h"

namespace rt {

// The end values a transition moves towards; unset members are left alone. `width` and
// `height` change the box of rectangles and images; `fill` the solid colour of a shape.
struct TransitionTargets {
  std::optional<float> x, y, alpha, rotation, width, height, xScale, yScale;
  std::optional<Color> fill;
};

struct TransitionSpec {
  TransitionTargets to;
  Millis time = 500;
  Millis delay = 0;
  Easing easing = Easing::Linear;
  int iterations = 1;                // 0 or less: repeat forever
  std::function<void()> onComplete;  // after the last iteration (never for endless ones)
  // When the object is removed before the end: the transition ends without completing, and
  // whoever waited for it hears so (never for an explicit cancel).
  std::function<void()> onDropped;
};

using TransitionId = Id<struct TransitionTag>;

// Transitions are kept in the order they were started (their ids grow with it), so a later
// one on the same property wins, and are found by id by a binary search. An index by object
// makes cancelling an object's transitions cost only those. Ended ones are marked and swept
// out in one pass per step, never erased one by one from the middle.
class Transitions {
 public:
  // Starts at `now` (+ delay): the start values are read when the delay has passed.
  TransitionId to(const std::shared_ptr<Node>& node, TransitionSpec tween, Millis now);
  // Cancels without completing; returns true when it was running.
  bool cancel(TransitionId id);
  // Cancels every transition of `node`.
  void cancelAll(const Node* node);
  // Jumps to the end values of every iteration left and runs the completion (endless ones
  // are cancelled instead).
  void complete(TransitionId id);
  bool running(TransitionId id) const { return find(id.value()) != nullptr; }

  // Advances every transition to `now`; completions run after all values are written.
  void step(Millis now);
  bool active() const { return live_ > 0; }
  std::size_t size() const { return live_; }
  void clear();

 private:
  struct Item {
    std::uint64_t id;
    std::weak_ptr<Node> node;
    Node* key;  // the object it was started on: for the index, and to reach it while it lives
    TransitionSpec tween;
    Millis start;        // when the current iteration began (after the delay)
    bool begun = false;  // start values captured
    bool live = true;    // false once ended: swept out at the next step
    int iterationsDone = 0;
    TransitionTargets from;
  };
  Item* find(std::uint64_t id);
  const Item* find(std::uint64_t id) const;
  // Marks the item ended (to be swept out) and lets go of its callbacks.
  void retire(Item& item);
  // Retires it and takes it out of the index by object.
  void end(Item& item);
  void sweep();
  static void capture(Item& item, Node& node);
  static void apply(const Item& item, Node& node, double fraction);
  std::vector<Item> items_;
  std::unordered_map<const Node*, std::vector<std::uint64_t>> byNode_;
  std::size_t live_ = 0;
  std::uint64_t next_ = 1;
};

}  // namespace rt
