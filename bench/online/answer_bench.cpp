// What a long server answer costs the loop's thread: five megabytes of rows read where they
// arrive, against the same rows taken as the game takes them now (over its command's limit, so
// not read at all), and a whole Bible of restored progress parsed off the loop against on it.
// Goal: no long answer holds the loop's thread more than a frame for its parsing (≤ 16 ms).
// Times are the loop thread's CPU time, from the answer's arrival to its handling.
#include <benchmark/benchmark.h>
#include <time.h>

#include <nlohmann/json.hpp>

#include "online/answer_branches.h"
#include "online/answer_intake.h"
#include "online/db_answer.h"
#include "online/db_commands.h"
#include "online/db_request.h"
#include "runtime/core/loop.h"
#include "runtime/core/off_loop.h"
#include "state/verse_text.h"
#include "support/bench_game.h"

namespace {

using namespace tessaly;
using nlohmann::json;

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string progressRows(std::size_t rows) {
  json result = json::array({json::array({"id", "deviceID", "progress"})});
  std::size_t n = 0;
  for (int chapter = 1; n < rows; ++chapter) {
    for (int book = 1; book <= kBooks && n < rows; ++book) {
      for (int verse = 1; verse <= 24 && n < rows; ++verse, ++n) {
        result.push_back(
            json::array({100000000 + n, "0A1B2C3D-0000-4000-8000-00000000ABCD", verseText(book, chapter, verse)}));
      }
    }
  }
  return json{{"success", true}, {"result", result}}.dump();
}

// The loop thread's time for one answer: handed over, then frames until it has been handled.
template <class Take>
void timeAnswers(benchmark::State& state, const std::string& answer, Take take) {
  bench::BenchGame game(540, 960);
  setAnswerBranch("restoreProgress", [](const DBAnswer&) {});  // the parse alone, not the restore
  double total = 0;
  for (auto _ : state) {
    bool handled = false;
    const double start = threadCpuMs();
    take(answer, handled);
    while (!handled) {
      rt::app().loop().advance(1);
      if (!handled) rt::app().offLoop().waitForRunning();  // waiting costs the thread no CPU
    }
    const double spent = threadCpuMs() - start;
    total += spent;
    state.SetIterationTime(spent / 1e3);
  }
  state.counters["loop_ms"] = total / static_cast<double>(state.iterations());
  state.counters["answer_MB"] = static_cast<double>(answer.size()) / 1e6;
}

void BM_FiveMegabytesReadWhereTheyArrive(benchmark::State& state) {
  timeAnswers(state, progressRows(80000), [](const std::string& answer, bool& handled) {
    handleDBAnswer(dbPosition("getTopPlayer"), answer, serverAddress());
    handled = true;
  });
}
BENCHMARK(BM_FiveMegabytesReadWhereTheyArrive)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FiveMegabytesTakenOverTheLimit(benchmark::State& state) {
  timeAnswers(state, progressRows(80000), [](const std::string& answer, bool& handled) {
    takeDBAnswer(dbPosition("getTopPlayer"), answer, serverAddress(), [&handled](bool) { handled = true; });
  });
}
BENCHMARK(BM_FiveMegabytesTakenOverTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WholeBibleRestoreParsedOnTheLoop(benchmark::State& state) {
  timeAnswers(state, progressRows(31102), [](const std::string& answer, bool& handled) {
    handleDBAnswer(dbPosition("restoreProgress"), answer, serverAddress());
    handled = true;
  });
}
BENCHMARK(BM_WholeBibleRestoreParsedOnTheLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WholeBibleRestoreParsedOffTheLoop(benchmark::State& state) {
  timeAnswers(state, progressRows(31102), [](const std::string& answer, bool& handled) {
    takeDBAnswer(dbPosition("restoreProgress"), answer, serverAddress(), [&handled](bool) { handled = true; });
  });
}
BENCHMARK(BM_WholeBibleRestoreParsedOffTheLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
