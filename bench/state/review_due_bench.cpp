// Choosing the verses due for review when every verse of the Bible has been missed once: the
// progress screen asks this each time it opens.
#include <benchmark/benchmark.h>

#include "state/verse_reviews.h"

namespace {

using namespace tessaly;

constexpr int kBibleVerses = 31102;

// A record of every verse, missed on days spread over a year, so about half is due on day 200.
VerseReviews everyVerseMissed() {
  VerseReviews reviews;
  int n = 0;
  for (int chapter = 1; n < kBibleVerses; ++chapter) {
    for (int book = 1; book <= kBooks && n < kBibleVerses; ++book) {
      for (int verse = 1; verse <= 24 && n < kBibleVerses; ++verse, ++n) {
        const long long day = n % 365;
        reviews.recordPlay({book, chapter, verse}, 1, day);
        if (n % 2 == 0) reviews.recordPlay({book, chapter, verse}, 0, day);  // a clean play: due later
      }
    }
  }
  return reviews;
}

void BM_DueVersesAmongEveryVerse(benchmark::State& state) {
  const VerseReviews reviews = everyVerseMissed();
  for (auto _ : state) {
    auto due = reviews.dueOn(200);
    benchmark::DoNotOptimize(due.data());
  }
  state.counters["records"] = static_cast<double>(reviews.records().size());
}
BENCHMARK(BM_DueVersesAmongEveryVerse)->Unit(benchmark::kMicrosecond);

}  // namespace
