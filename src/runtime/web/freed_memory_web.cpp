#include "runtime/platform/freed_memory.h"

namespace rt {

void returnFreedMemory() {}  // a page's memory grows but never shrinks

}  // namespace rt
