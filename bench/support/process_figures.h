#pragma once
// What a benchmark reads of its own process: resident memory, this thread's CPU time, and where
// the built resources are.
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace tessaly::bench {

// The process's resident set now, in MB.
inline double residentMB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The CPU time this thread has used, in ms: time the machine's other work takes from us while
// a frame is drawn does not count (the machine is shared).
inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

#ifdef TESSALY_BENCH_RESOURCES
// A file of the built resources ("sounds/coins.mp3").
inline std::string resourcePath(const char* name) { return std::string(TESSALY_BENCH_RESOURCES) + "/" + name; }
#endif

}  // namespace tessaly::bench
