/*
 * Routes the global operator new and SDL's memory functions through malloc, adding each request to
 * two shared atomic counters while the counting flag is up. A CountAllocations zeroes the
 * counters, then raises the flag; stop() lowers it before reading them. Frees are not counted, so
 * the figures are requests made, not memory held.
 */
#include "support/allocation_count.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace tessaly::bench {
namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0}, allocatedBytes{0};

void note(std::size_t bytes) {
  if (!counting.load(std::memory_order_relaxed)) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(bytes, std::memory_order_relaxed);
}

void* sdlMalloc(std::size_t size) {
  note(size);
  return std::malloc(size);
}
void* sdlCalloc(std::size_t n, std::size_t size) {
  note(n * size);
  return std::calloc(n, size);
}
// A resize counts as one allocation of the whole new size: growing 100 bytes to 150 adds 150.
void* sdlRealloc(void* p, std::size_t size) {
  note(size);
  return std::realloc(p, size);
}
void sdlFree(void* p) { std::free(p); }

// Before main, so before SDL allocates anything.
const bool installed = SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) == 0;

}  // namespace

CountAllocations::CountAllocations() {
  allocations = 0;
  allocatedBytes = 0;
  // If SDL refused the functions, counting stays off and both figures read 0.
  counting = installed;
}

CountAllocations::~CountAllocations() { counting = false; }

Allocations CountAllocations::stop() {
  counting = false;
  return {allocations.load(), allocatedBytes.load()};
}

}  // namespace tessaly::bench

void* operator new(std::size_t size) {
  tessaly::bench::note(size);
  // malloc(0) may return null, which would pass for exhausted memory here, so one byte is asked
  // for instead.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
