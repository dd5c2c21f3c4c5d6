#include "runtime/core/durable_storage.h"
#include "runtime/web/page.h"

namespace rt {

// The page's files are in memory; each write that is meant to last starts a copy into
// IndexedDB at once (the page's shell, tessalyPersist), and the shell copies again when the
// page is hidden or left, so a tab closed after a save keeps it.
void persistWrites() { tessaly_persist_writes(); }

}  // namespace rt
