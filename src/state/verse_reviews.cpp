/*
 * Keeps the missed verses in a vector sorted by verse key, one record per verse, and turns it into
 * JSON and back. Recording a play and looking up a verse both use a binary search, so loading has
 * to restore that order before the records are used. Plays change memory only; the caller saves
 * them.
 */
#include "state/verse_reviews.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "state/file_ops.h"
#include "state/kept_aside.h"

namespace tessaly {

namespace {

bool inBibleOrder(const VerseRecord& a, const VerseRecord& b) { return a.verse.key() < b.verse.key(); }

nlohmann::json recordToJson(const VerseRecord& r) {
  return {{"verse", verseText(r.verse.book, r.verse.chapter, r.verse.verse)},
          {"blanksMissed", r.blanksMissed},
          {"lastMissDay", r.lastMissDay},
          {"cleanPlays", r.cleanPlays},
          {"stability", r.schedule.stability},
          {"difficulty", r.schedule.difficulty},
          {"lastDay", r.schedule.lastDay},
          {"dueDay", r.schedule.dueDay},
          {"reviews", r.schedule.reviews},
          {"lapses", r.schedule.lapses}};
}

// False when the key is absent or its value is not a number, and `out` then keeps its value. A
// fraction read into a whole-number field loses its decimals: 2.7 becomes 2.
template <class T>
bool read(const nlohmann::json& j, const char* key, T& out) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<T>();
  return true;
}

std::optional<VerseRecord> recordFromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("verse") || !j["verse"].is_string()) return std::nullopt;
  const auto verse = parseVerseText(j["verse"].get<std::string>());
  if (!verse) return std::nullopt;
  VerseRecord r{.verse = *verse};
  ReviewState& s = r.schedule;
  const bool sound = read(j, "blanksMissed", r.blanksMissed) && read(j, "lastMissDay", r.lastMissDay) &&
                     read(j, "cleanPlays", r.cleanPlays) && read(j, "stability", s.stability) &&
                     read(j, "difficulty", s.difficulty) && read(j, "lastDay", s.lastDay) &&
                     read(j, "dueDay", s.dueDay) && read(j, "reviews", s.reviews) && read(j, "lapses", s.lapses);
  // A verse enters the record by a miss, so a record with no missed blanks cannot be right. The
  // test !(stability > 0) also rejects NaN, which stability <= 0 would let through.
  if (!sound || r.blanksMissed < 1 || s.reviews < 1 || !(s.stability > 0) || s.difficulty < 1 || s.difficulty > 10) {
    return std::nullopt;
  }
  return r;
}

}  // namespace

void VerseReviews::recordPlay(const VerseRef& verse, int blanksMissed, long long day) {
  const VerseRecord probe{.verse = verse};
  auto it = std::lower_bound(records_.begin(), records_.end(), probe, inBibleOrder);
  const bool known = it != records_.end() && it->verse.key() == verse.key();
  if (!known) {
    if (blanksMissed < 1) return;  // only missed verses are kept
    // Inserting at the lower bound keeps the vector sorted. The insertion may move the records in
    // memory, so the iterator it returns replaces the old one.
    it = records_.insert(it, probe);
  }
  if (blanksMissed > 0) {
    it->blanksMissed += blanksMissed;
    it->lastMissDay = day;
  } else {
    ++it->cleanPlays;
  }
  // The whole play gets one grade: one missed blank and five missed blanks both count as Again.
  it->schedule = review(it->schedule, blanksMissed > 0 ? ReviewGrade::Again : ReviewGrade::Good, day);
}

// Sorts pointers instead of copying records; they stay valid because nothing here changes the
// vector. On day 100, verses A, B and C due on days 98, 100 and 98 come out as A, C, B, and one
// due on day 101 is left out.
std::vector<VerseRef> VerseReviews::dueOn(long long day) const {
  std::vector<const VerseRecord*> due;
  for (const VerseRecord& r : records_) {
    if (r.schedule.dueDay <= day) due.push_back(&r);
  }
  // Records are in Bible order already; a stable sort by due day keeps it among equals.
  std::stable_sort(due.begin(), due.end(),
                   [](const VerseRecord* a, const VerseRecord* b) { return a->schedule.dueDay < b->schedule.dueDay; });
  std::vector<VerseRef> verses;
  verses.reserve(due.size());
  for (const VerseRecord* r : due) verses.push_back(r->verse);
  return verses;
}

// The pointer leads into the vector, so a later recordPlay that inserts a verse, or a fromJson,
// can leave it dangling. Null when the verse has no record.
const VerseRecord* VerseReviews::find(const VerseRef& verse) const {
  const VerseRecord probe{.verse = verse};
  const auto it = std::lower_bound(records_.begin(), records_.end(), probe, inBibleOrder);
  return it != records_.end() && it->verse.key() == verse.key() ? &*it : nullptr;
}

nlohmann::json VerseReviews::toJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const VerseRecord& r : records_) list.push_back(recordToJson(r));
  return list;
}

// The old records go first, so a false result leaves the object empty. An empty list is valid and
// gives true.
bool VerseReviews::fromJson(const nlohmann::json& json) {
  records_.clear();
  if (!json.is_array()) return false;
  for (const auto& entry : json) {
    if (auto r = recordFromJson(entry)) records_.push_back(*r);
  }
  // unique compares neighbours only, so repeats of a verse must be brought together by the sort
  // first.
  std::sort(records_.begin(), records_.end(), inBibleOrder);
  records_.erase(std::unique(records_.begin(), records_.end(),
                             [](const VerseRecord& a, const VerseRecord& b) { return a.verse.key() == b.verse.key(); }),
                 records_.end());
  return true;
}

// floor rounds down before 1970 too: one second before the epoch is day -1, where a plain cast
// would give day 0.
long long dayNumber(std::chrono::system_clock::time_point when) {
  return std::chrono::floor<std::chrono::days>(when).time_since_epoch().count();
}

VerseReviews loadVerseReviews() {
  VerseReviews reviews;
  const auto contents = loadFile({.filename = kVerseReviewsFile});
  if (!contents) return reviews;
  if (!reviews.fromJson(parseBoundedJson(*contents))) {
    // Renamed now because the next save writes to this same name and would replace the old
    // contents.
    const auto kept = keepAside(kVerseReviewsFile, "unreadable");
    zprint('v', "verse reviews unreadable, kept aside as ", kept.value_or("(could not rename)"));
  }
  return reviews;
}

bool saveVerseReviews(const VerseReviews& reviews) {
  return saveFile({.filename = kVerseReviewsFile, .contents = reviews.toJson().dump()});
}

}  // namespace tessaly
