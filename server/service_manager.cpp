/*
 * Speaks to systemd through sd_notify and tells whether standard error leads to the journal, by
 * comparing what JOURNAL_STREAM names with what fstat finds on the descriptor.
 */
#include "server/service_manager.h"

#include <sys/stat.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace tessaly::server {

// The 0 leaves NOTIFY_SOCKET in the environment, which notifyStopping needs later.
void notifyReady() { sd_notify(0, "READY=1"); }

void notifyStopping() { sd_notify(0, "STOPPING=1"); }

bool namesStream(std::string_view journalStream, dev_t device, ino_t inode) {
  const auto colon = journalStream.find(':');
  if (colon == std::string_view::npos) return false;
  unsigned long long namedDevice = 0, namedInode = 0;
  const char* deviceEnd = journalStream.data() + colon;
  const char* inodeEnd = journalStream.data() + journalStream.size();
  // Each number must fill its whole part: "8:1234" gives 8 and 1234, while "8:12x" stops early and
  // fails.
  const auto [d, de] = std::from_chars(journalStream.data(), deviceEnd, namedDevice);
  const auto [i, ie] = std::from_chars(deviceEnd + 1, inodeEnd, namedInode);
  if (de != std::errc() || d != deviceEnd || ie != std::errc() || i != inodeEnd || colon == 0) return false;
  return namedDevice == device && namedInode == inode;
}

bool stderrIsJournal() {
  const char* named = std::getenv("JOURNAL_STREAM");
  struct stat status {};
  if (!named || fstat(STDERR_FILENO, &status) != 0) return false;
  return namesStream(named, status.st_dev, status.st_ino);
}

}  // namespace tessaly::server
