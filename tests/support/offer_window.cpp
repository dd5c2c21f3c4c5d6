/*
 * Reads the direct text children of the message window: the first in child order is the title, and
 * the rest, sorted by y, are the choices.
 */
#include "support/offer_window.h"

#include <algorithm>

#include "base/screen_groups.h"

namespace tessaly::testing {

namespace {

// The pointers are borrowed and hold only while the window keeps these children.
std::vector<const rt::Text*> texts() {
  std::vector<const rt::Text*> out;
  const rt::Group* window = screenGroups.G_message.get();
  if (!window) return out;
  for (const auto& child : window->children()) {
    if (child->kind() == rt::NodeKind::Text) out.push_back(static_cast<const rt::Text*>(child.get()));
  }
  return out;
}

}  // namespace

std::string messageTitle() {
  const auto all = texts();
  return all.empty() ? "" : all.front()->text();
}

std::vector<std::string> messageChoices() {
  auto all = texts();
  if (all.empty()) return {};
  // The title must go before the sort, while it is still first.
  all.erase(all.begin());
  // Stable, so choices at an equal y keep their child order.
  std::stable_sort(all.begin(), all.end(), [](const rt::Text* a, const rt::Text* b) { return a->y < b->y; });
  std::vector<std::string> labels;
  for (const auto* text : all) labels.push_back(text->text());
  return labels;
}

}  // namespace tessaly::testing
