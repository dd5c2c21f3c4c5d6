#pragma once
// What the server tells the service manager that runs it (systemd's Type=notify), and what it
// learns from it. Outside systemd every call does nothing.
#include <sys/types.h>

#include <string_view>

namespace tessaly::server {

// The port is bound: requests are answered from now on.
void notifyReady();
// SIGTERM or SIGINT came: answers in progress finish, no new ones are taken.
void notifyStopping();

// Whether standard error is the journal's stream (JOURNAL_STREAM names its device and inode),
// which stamps each line itself.
bool stderrIsJournal();
// The test behind it: JOURNAL_STREAM's "DEVICE:INODE" against the stream's own.
bool namesStream(std::string_view journalStream, dev_t device, ino_t inode);

}  // namespace tessaly::server
