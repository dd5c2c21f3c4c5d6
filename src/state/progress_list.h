#pragma once
// P: the completed verses in the order they were completed, without duplicates, with a hash
// set beside the list so that membership costs the same at 10 verses as at 31,102.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "state/verse_text.h"

namespace tessaly {

class ProgressList {
 public:
  // Appends a verse text. False, and nothing changes, when the verse is already listed or the
  // text is not a verse text.
  bool add(std::string_view verse);
  bool contains(std::string_view verse) const;
  bool contains(int book, int chapter, int verse) const;

  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  const std::vector<std::string>& entries() const { return list_; }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }
  void clear();

 private:
  std::vector<std::string> list_;
  std::unordered_set<std::uint32_t> keys_;
};

extern ProgressList P;

}  // namespace tessaly
