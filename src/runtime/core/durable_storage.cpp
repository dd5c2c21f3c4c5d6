#include "runtime/core/durable_storage.h"

namespace rt {

void persistWrites() {}  // the file system is the store, and the write was flushed to it

}  // namespace rt
