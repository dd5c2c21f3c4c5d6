/*
 * Trims glibc's heap with zero padding kept at the top.
 */
#include "runtime/platform/freed_memory.h"

#include <malloc.h>

namespace rt {

void returnFreedMemory() { malloc_trim(0); }

}  // namespace rt
