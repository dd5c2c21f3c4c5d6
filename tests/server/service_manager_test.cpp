// What the server tells systemd (readiness and stopping over NOTIFY_SOCKET) and how it knows
// that the journal is its standard error.
#include "server/service_manager.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "server/running_server.h"

namespace tessaly::testing {
namespace {

// The device is 2049 and the inode 131 throughout. Only the exact pair matches: a trailing letter,
// a third part, a missing half or a sign makes the text name no stream.
TEST(ServiceManager, TheJournalIsNamedByTheStreamsDeviceAndInode) {
  const struct {
    const char* journalStream;
    bool names;
  } cases[] = {
      {"2049:131", true}, {"2049:132", false}, {"2050:131", false}, {"2049:131x", false},  {"2049:", false},
      {":131", false},    {"2049", false},     {"", false},         {"2049:131:1", false}, {"-1:131", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(server::namesStream(c.journalStream, 2049, 131), c.names) << '"' << c.journalStream << '"';
  }
}

// A datagram socket in place of systemd's, as NOTIFY_SOCKET names it to the server.
class NotifySocket {
 public:
  // The process id in the name keeps test processes that run at the same time from sharing a
  // socket.
  NotifySocket() : path_(std::filesystem::temp_directory_path() / ("tessaly-notify-" + std::to_string(getpid()))) {
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // bind fails on a path that exists, so a file left behind by an earlier process with the same
    // id has to go first.
    std::filesystem::remove(path_);
    // copy writes no terminator. The zeroed address and the byte held back keep the path
    // terminated.
    path_.string().copy(address.sun_path, sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Without this limit a message that never comes would hang the test in recv.
    timeval wait{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~NotifySocket() {
    // Closing the descriptor leaves the socket's file in place, hence the separate removal.
    if (fd_ >= 0) close(fd_);
    std::filesystem::remove(path_);
  }
  bool bound() const { return bound_; }
  std::string path() const { return path_.string(); }
  // The next message, or nothing within ten seconds.
  std::optional<std::string> next() const {
    char buffer[512];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got < 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(got));
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool bound_ = false;
};

TEST(ServiceManager, TheServerIsReadyOnceItAnswersAndSaysWhenItStops) {
  NotifySocket systemd;
  ASSERT_TRUE(systemd.bound());
  // Set after the socket is bound and before the server starts, so that its first message finds a
  // receiver.
  setenv("NOTIFY_SOCKET", systemd.path().c_str(), 1);
  std::optional<RunningServer> server;
  server.emplace(std::vector<std::string>{"rankingRefreshSeconds=0"});
  unsetenv("NOTIFY_SOCKET");
  ASSERT_TRUE(server->started()) << server->problem();
  EXPECT_EQ(systemd.next(), "READY=1");
  EXPECT_EQ(server->get("/healthz"), "ok\n");
  // Destroying the server here, while the socket is still open, lets the stopping message be read.
  server.reset();
  EXPECT_EQ(systemd.next(), "STOPPING=1");
}

}  // namespace
}  // namespace tessaly::testing
