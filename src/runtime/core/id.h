#pragma once
// A typed handle: a number that names one timer, transition or alert. 0 names nothing.
#include <cstdint>

namespace rt {

template <class Tag>
class Id {
 public:
  Id() = default;
  explicit Id(std::uint64_t v) : value_(v) {}
  bool valid() const { return value_ != 0; }
  std::uint64_t value() const { return value_; }
  friend bool operator==(Id, Id) = default;

 private:
  std::uint64_t value_ = 0;
};

}  // namespace rt
