#include "base/process_flags.h"

namespace tessaly {

ProcessFlags processFlags;

}  // namespace tessaly
