// Opening the Psalms chapter picker: 150 tiles, each chapter's verse count from the book file and
// its star decided against a progress list holding the whole Bible (31,102 verses, every star
// lit, so every verse of every chapter is looked up). The build alone (no raster), to set
// against one frame of 16.7 ms. Text layouts are cached by the runtime, so after the first
// iteration this is the cost of opening the picker again, not of the very first opening.
//
// Goal: the build inside one frame (16.7 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/screen_groups.h"
#include "bible/book_data.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/http/fake_http.h"
#include "runtime/runtime.h"
#include "screens/choose_chapter.h"
#include "state/gamer_fields.h"
#include "state/progress_list.h"
#include "state/saved_files.h"

namespace {

using namespace tessaly;

void BM_OpenPsalmsChapterPicker(benchmark::State& state) {
  const auto documents = std::filesystem::temp_directory_path() / ("picker-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(documents);
  {
    rt::RuntimeOptions o;
    o.headless = true;
    o.resources = TESSALY_BENCH_RESOURCES;
    o.documents = documents;
    rt::Runtime runtime(o);
    auto offline = std::make_unique<rt::FakeHttp>(runtime.loop());
    offline->online = false;
    runtime.setHttp(std::move(offline));
    resetProcess();
    resetSavedState();
    initializeVariablesOnce();
    setUnsetGamerVariables();
    runtime.display().setDefaultAnchor(0, 0);
    for (int book = 1; book <= kBooksInBible; ++book) {
      for (int chapter = 1; chapter <= chaptersInBook(book); ++chapter) {
        for (int verse = 1; verse <= versesInChapter(book, chapter); ++verse)
          P.add(std::to_string(book) + ":" + std::to_string(chapter) + ":" + std::to_string(verse));
      }
    }
    for (auto _ : state) {
      chooseChapter(19);
      state.PauseTiming();
      state.counters["objects"] = static_cast<double>(screenGroups.G_navigateChapter.get()->numChildren());
      runtime.loop().transitions().clear();
      runtime.loop().timers().clear();
      screenGroups.G_navigateChapter.remove();
      state.ResumeTiming();
    }
    state.counters["progress_verses"] = static_cast<double>(P.size());
    runtime.loop().timers().clear();
    runtime.loop().transitions().clear();
    runtime.display().stage().clear();
  }
  std::error_code ec;
  std::filesystem::remove_all(documents, ec);
}

BENCHMARK(BM_OpenPsalmsChapterPicker)->Unit(benchmark::kMillisecond);

}  // namespace
