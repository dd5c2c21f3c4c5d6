#pragma once
// The player's record of the verses they missed, kept on the device only (never sent to the
// server) in verse_reviews.json: per verse, the blanks missed, the day of the last miss, the
// plays without a miss since, and when it comes back for review (review_schedule.h). A verse
// enters the record at its first miss; a later play moves its schedule, Again when a blank of
// it was missed, Good when none was. A file that cannot be read is kept aside and the record
// starts empty.
#include <chrono>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "state/review_schedule.h"
#include "state/verse_text.h"

namespace tessaly {

inline constexpr const char* kVerseReviewsFile = "verse_reviews.json";

struct VerseRecord {
  VerseRef verse;
  int blanksMissed = 0;
  long long lastMissDay = 0;
  int cleanPlays = 0;
  ReviewState schedule;
};

class VerseReviews {
 public:
  // One play of `verse` on `day`, with that many of its blanks missed.
  void recordPlay(const VerseRef& verse, int blanksMissed, long long day);
  // The verses due on `day`, the longest overdue first, then in Bible order.
  std::vector<VerseRef> dueOn(long long day) const;
  // In Bible order; a temporary's records are handed over, so a loop over them is safe.
  const std::vector<VerseRecord>& records() const& { return records_; }
  std::vector<VerseRecord> records() && { return std::move(records_); }
  const VerseRecord* find(const VerseRef& verse) const;

  nlohmann::json toJson() const;
  // False when `json` is not a list of records; entries that are not sound records are dropped.
  bool fromJson(const nlohmann::json& json);

 private:
  std::vector<VerseRecord> records_;
};

// Days since 1970-01-01, UTC.
long long dayNumber(std::chrono::system_clock::time_point when);

VerseReviews loadVerseReviews();
bool saveVerseReviews(const VerseReviews& reviews);

}  // namespace tessaly
