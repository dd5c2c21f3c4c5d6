#include "server/database.h"

namespace tessaly::server {

namespace {

// Idle for longer than this, a connection is asked whether it still reaches the database
// (a restarted server has closed it). Under load connections are back in use sooner than
// this, and a statement that meets a broken one anyway is tried again on a new one.
constexpr auto kCheckAfterIdle = std::chrono::milliseconds(500);

}  // namespace

ConnectionPool::Lease::~Lease() {
  if (!connection_) return;
  std::lock_guard lock(pool_.mutex_);
  pool_.idle_.push_back({std::move(connection_), std::chrono::steady_clock::now()});
}

ConnectionPool::Lease ConnectionPool::lease() {
  for (;;) {
    Idle idle;
    {
      std::lock_guard lock(mutex_);
      if (idle_.empty()) break;
      idle = std::move(idle_.back());
      idle_.pop_back();
    }
    if (std::chrono::steady_clock::now() - idle.since < kCheckAfterIdle || idle.connection->alive()) {
      return Lease(*this, std::move(idle.connection));
    }
  }
  return Lease(*this, database_.connect());
}

void ConnectionPool::dropIdle() {
  std::vector<Idle> dropped;  // closed as it goes, outside the lock
  {
    std::lock_guard lock(mutex_);
    dropped.swap(idle_);
  }
}

}  // namespace tessaly::server
