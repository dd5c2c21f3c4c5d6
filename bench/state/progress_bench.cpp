// The progress list at its largest (every verse of the Bible): saving, loading, and membership
// beside a plain search of the list, the way a list without a set would answer.
//
// Goal: none set; the set against the plain search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "state/progress_list.h"
#include "state/saved_files.h"

namespace {

using namespace tessaly;

constexpr int kBibleVerses = 31102;

// As many distinct verse texts as the Bible has verses, spread over the 66 books.
std::vector<std::string> wholeBible() {
  std::vector<std::string> verses;
  for (int chapter = 1;; ++chapter) {
    for (int book = 1; book <= kBooks; ++book) {
      for (int verse = 1; verse <= 24; ++verse) {
        if (verses.size() == kBibleVerses) return verses;
        verses.push_back(verseText(book, chapter, verse));
      }
    }
  }
}

struct Fixture {
  std::filesystem::path documents = std::filesystem::temp_directory_path() / "tessaly-bench-state";
  rt::Runtime runtime{{.headless = true, .resources = TESSALY_BENCH_RESOURCES, .documents = documents}};
  std::vector<std::string> verses = wholeBible();
  Fixture() {
    resetSavedState();
    for (const auto& v : verses) P.add(v);
  }
  ~Fixture() {
    resetSavedState();
    std::error_code ec;
    std::filesystem::remove_all(documents, ec);
  }
};

void BM_SaveProgress(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) benchmark::DoNotOptimize(saveProgress());
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);

void BM_LoadProgress(benchmark::State& state) {
  Fixture f;
  saveProgress();
  for (auto _ : state) {
    loadProgress();
    benchmark::DoNotOptimize(P.size());
  }
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMillisecond);

// Looks up every 97th verse of the list plus one verse that is not there.
std::vector<std::string> probes(const std::vector<std::string>& verses) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < verses.size(); i += 97) out.push_back(verses[i]);
  out.push_back("66:99:99");
  return out;
}

void BM_ContainsWithSet(benchmark::State& state) {
  Fixture f;
  const auto wanted = probes(f.verses);
  for (auto _ : state) {
    for (const auto& v : wanted) benchmark::DoNotOptimize(P.contains(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(wanted.size()));
}
BENCHMARK(BM_ContainsWithSet);

void BM_ContainsWithListSearch(benchmark::State& state) {
  Fixture f;
  const auto wanted = probes(f.verses);
  const auto& list = P.entries();
  for (auto _ : state) {
    for (const auto& v : wanted) benchmark::DoNotOptimize(std::find(list.begin(), list.end(), v) != list.end());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(wanted.size()));
}
BENCHMARK(BM_ContainsWithListSearch);

}  // namespace
