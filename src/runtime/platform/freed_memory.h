#pragma once
// Hands memory the game has freed back to the system, the closest thing to a collection here:
// glibc's malloc_trim on the desktop (platform/freed_memory.cpp). A page's WebAssembly memory
// never shrinks, so the browser's does nothing (web/freed_memory_web.cpp).
namespace rt {

void returnFreedMemory();

}  // namespace rt
