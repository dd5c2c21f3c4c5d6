#pragma once
// MariaDB or MySQL, for real deployments: Debian's client library, server-side prepared
// statements, utf8mb4. The password is read from a file (or the environment), never from the
// settings themselves, and never logged.
#include <string>

#include "server/database.h"

namespace tessaly::server {

struct MariaDbLogin {
  std::string host = "localhost";  // "localhost" with a socket path: the unix socket
  unsigned port = 3306;
  std::string socket;
  std::string user = "tessaly";
  std::string password;  // filled from the password file or TESSALY_MARIADB_PASSWORD
  std::string database = "tessaly";
  unsigned connectTimeoutSeconds = 3;
  unsigned readTimeoutSeconds = 30;  // a statement's answer, and each part of a long read
};

class MariaDbDatabase final : public Database {
 public:
  explicit MariaDbDatabase(MariaDbLogin login);
  std::unique_ptr<Connection> connect() override;
  void createSchema() override;
  const char* name() const override { return "MariaDB"; }

 private:
  MariaDbLogin login_;
};

}  // namespace tessaly::server
