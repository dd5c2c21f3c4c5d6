#pragma once
// MariaDB or MySQL, for real deployments: Debian's client library, server-side prepared
// statements, utf8mb4. The password is read from a file (or the environment), never from the
// settings themselves, and never logged. On a Galera node (wsrep_on) a connection is made only
// while the node takes statements, and its reads, updates and deletes wait until the node has
// applied every write committed anywhere in the cluster before them (wsrep_sync_wait=3): a row
// written through one node is then found, and updated, through any other.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "server/database.h"

namespace tessaly::server {

// One server of a cluster: a host and port, or a unix socket.
struct MariaDbNode {
  std::string host = "localhost";
  unsigned port = 3306;
  std::string socket;
};

struct MariaDbLogin {
  std::string host = "localhost";  // "localhost" with a socket path: the unix socket
  unsigned port = 3306;
  std::string socket;
  std::string user = "tessaly";
  std::string password;  // filled from the password file or TESSALY_MARIADB_PASSWORD
  std::string database = "tessaly";
  unsigned connectTimeoutSeconds = 3;
  unsigned readTimeoutSeconds = 30;  // a statement's answer, and each part of a long read
  // A Galera cluster's nodes, this process's own first; when set, host, port and socket are not
  // used. Connections go to the node that answered last, and move on when it does not.
  std::vector<MariaDbNode> nodes;
};

class MariaDbDatabase final : public Database {
 public:
  explicit MariaDbDatabase(MariaDbLogin login);
  std::unique_ptr<Connection> connect() override;
  const char* name() const override { return "MariaDB"; }

 private:
  std::unique_ptr<Connection> connectToNode(std::size_t index);

  MariaDbLogin login_;
  std::atomic<std::size_t> currentNode_{0};
};

// "host:port" ("[v6 address]:port"; the port 3306 when left out), or the path of a unix socket;
// none with `error` when it is neither.
std::optional<MariaDbNode> parseMariaDbNode(const std::string& text, std::string& error);

}  // namespace tessaly::server
