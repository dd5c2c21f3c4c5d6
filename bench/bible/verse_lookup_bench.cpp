// The indexed verse lookup beside the plain one (the whole book file read and searched on every
// call), on the shipped KJV text: one passage as the match asks for it, the verse counts of the
// chapter picker for Psalms, and the whole-Bible check.
//
// Goal: none set; the indexed lookup against the plain one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../../tests/bible/plain_search.h"
#include "bible/bible_dev_tools.h"
#include "bible/book_tables.h"
#include "bible/verse_lookup.h"
#include "runtime/runtime.h"
#include "state/bible_tables.h"
#include "state/gamer_record.h"

namespace tessaly {
namespace {

// A runtime over the shipped resources for one run of a benchmark: only one runtime may exist
// at a time, and the other benchmarks make their own.
struct OpenBible {
  rt::Runtime runtime{rt::RuntimeOptions{
      .headless = true, .resources = TESSALY_BENCH_RESOURCES, .documents = std::filesystem::temp_directory_path()}};
  OpenBible() {
    setBibleTables(bibleTables);
    G.translation = "KJV";
  }
};

// John 3:16-22, one verse at a time, as the match lays out a passage.
template <class Lookup>
void passage(benchmark::State& state, Lookup lookup) {
  OpenBible bible;
  for (auto _ : state) {
    for (int verse = 16; verse <= 22; ++verse) benchmark::DoNotOptimize(lookup(43, "3:" + std::to_string(verse)));
  }
}

template <class Count>
void psalmsCounts(benchmark::State& state, Count count) {
  OpenBible bible;
  for (auto _ : state) {
    for (int chapter = 1; chapter <= 150; ++chapter) benchmark::DoNotOptimize(count(19, chapter));
  }
}

void BM_Passage(benchmark::State& state) {
  passage(state, [](int book, const std::string& ref) { return loadAndGetBibleVerses(book, ref, true); });
}
void BM_PassagePlain(benchmark::State& state) { passage(state, plain::loadAndGetBibleVerses); }
void BM_PsalmsVerseCounts(benchmark::State& state) { psalmsCounts(state, howManyVerses); }
void BM_PsalmsVerseCountsPlain(benchmark::State& state) { psalmsCounts(state, plain::howManyVerses); }

void BM_WholeBibleCheck(benchmark::State& state) {
  OpenBible bible;
  for (auto _ : state) benchmark::DoNotOptimize(testTranslation("KJV"));
}

void BM_WholeBibleCheckPlain(benchmark::State& state) {
  OpenBible bible;
  for (auto _ : state) {
    int errors = 0;
    for (int book = 1; book <= 66; ++book) {
      for (int chapter = 1; chapter <= bibleTables.numberOfBookChapters[book]; ++chapter) {
        for (int verse = 1; verse <= bibleTables.versesInBookChapters[book][chapter]; ++verse) {
          const auto lines = plain::loadAndGetBibleVerses(book, std::to_string(chapter) + ":" + std::to_string(verse));
          if (lines.empty() || lines[0].find("ERROR") != std::string::npos) {
            ++errors;
            break;
          }
        }
      }
    }
    benchmark::DoNotOptimize(errors);
  }
}

BENCHMARK(BM_Passage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassagePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PsalmsVerseCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PsalmsVerseCountsPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeBibleCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeBibleCheckPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tessaly
