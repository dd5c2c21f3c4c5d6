#pragma once
// Whether this build may start threads. The browser edition is built without them, so that it
// runs on every page, cross-origin isolated or not: what would run beside the loop (decoding
// pictures, mixing ahead of the sound device, work that may block) runs on the loop's own
// thread when it is needed.
#include <future>

namespace rt {

#ifdef TESSALY_NO_THREADS
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

// How work that may run beside the loop is launched: a deferred future runs where it is asked
// for its result.
inline constexpr std::launch kBesideTheLoop = kHaveThreads ? std::launch::async : std::launch::deferred;

}  // namespace rt
