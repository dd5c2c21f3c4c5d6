#pragma once
// SQLite, the embedded default: one file in the data folder, in WAL mode so that readers never
// wait for the writer, with the two MySQL date functions the statements call.
#include <filesystem>

#include "server/database.h"

namespace tessaly::server {

class SqliteDatabase final : public Database {
 public:
  // `busyTimeoutMs`: how long a writer waits for another before its statement fails.
  SqliteDatabase(std::filesystem::path file, int busyTimeoutMs);
  std::unique_ptr<Connection> connect() override;
  void createSchema() override;
  const char* name() const override { return "SQLite"; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  int busyTimeoutMs_;
};

}  // namespace tessaly::server
