// Start-up as the player sees it: from starting the process to the first frame of the splash
// presented in its window, against a bare SDL2 program that opens a window with the same
// renderer and presents one frame, in the same run. Both ask the video driver the machine
// has (the dummy one where there is no display).
//
// Goal: game/bare ratio ≤ 1.5.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the program and returns the ms from its start to the moment it says it was shown, or
// a negative number when it did not say so.
double msToShown(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    env.emplace_back("SDL_VIDEODRIVER=dummy");
  }
  if (!std::getenv("SDL_AUDIODRIVER")) env.emplace_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const long long started = monotonicNs();
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  long long shown = 0;
  if (std::sscanf(text.c_str(), "shown %lld", &shown) != 1) return -1;
  return static_cast<double>(shown - started) / 1e6;
}

void BM_StartUpAgainstBareSdl(benchmark::State& state) {
  const auto documents = std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
  double game = 0, bare = 0;
  for (auto _ : state) {
    // A new player each time: the start-up with nothing saved yet.
    std::filesystem::remove_all(documents);
    const double g = msToShown({TESSALY_BENCH_GAME, "--size", "540x960", "--documents", documents.string(),
                                "--resources", TESSALY_BENCH_RESOURCES},
                               {"TESSALY_QUIT_WHEN_SHOWN=G_splash"});
    const double b = msToShown({TESSALY_BENCH_BARE_WINDOW, "540", "960"}, {});
    if (g < 0 || b < 0) return state.SkipWithError("a program did not show its frame");
    game += g;
    bare += b;
  }
  std::filesystem::remove_all(documents);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["game_ms"] = game / n;
  state.counters["bare_ms"] = bare / n;
  state.counters["game/bare ratio"] = game / std::max(bare, 1e-9);
}
BENCHMARK(BM_StartUpAgainstBareSdl)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
