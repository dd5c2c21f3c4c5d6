#pragma once
// Runs a program that says when it has presented a given frame ("shown NS RSS_KB PEAK_KB" on
// its standard output: CLOCK_MONOTONIC, then its resident set and its peak at that moment),
// with the video driver the machine has (the dummy one where there is no display) and
// silent audio, and reads what it said.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/median.h"

extern char** environ;

namespace tessaly::bench {

struct Shown {
  bool ok = false;
  double ms = 0;     // from starting the process to the frame
  double cpuMs = 0;  // the CPU time the process used, all its threads, up to its end just after
  double residentMB = 0, peakMB = 0;
};

// The game program the benchmarks start and its resources: the ones built beside them, or
// TESSALY_BENCH_GAME_PROGRAM and TESSALY_BENCH_GAME_RESOURCES (another build of the game, for
// figures before and after a change in one run).
inline std::string gameProgram() {
  const char* other = std::getenv("TESSALY_BENCH_GAME_PROGRAM");
  return other && *other ? other : TESSALY_BENCH_GAME;
}
inline std::string gameResources() {
  const char* other = std::getenv("TESSALY_BENCH_GAME_RESOURCES");
  return other && *other ? other : TESSALY_BENCH_RESOURCES;
}

inline long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline Shown runUntilShown(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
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

  Shown shown;
  int out[2];
  if (pipe(out) != 0) return shown;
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
    return shown;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  rusage used{};
  wait4(pid, &status, 0, &used);
  long long at = 0, resident = 0, peak = 0;
  if (std::sscanf(text.c_str(), "shown %lld %lld %lld", &at, &resident, &peak) < 1) return shown;
  shown.ok = true;
  shown.ms = static_cast<double>(at - started) / 1e6;
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  shown.cpuMs = ms(used.ru_utime) + ms(used.ru_stime);
  shown.residentMB = static_cast<double>(resident) / 1024.0;
  shown.peakMB = static_cast<double>(peak) / 1024.0;
  return shown;
}

}  // namespace tessaly::bench
