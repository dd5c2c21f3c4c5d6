#pragma once
// SQLite, the embedded default: one file in the data folder, in WAL mode so that readers never
// wait for the writer, with the two MySQL date functions the statements call. The ranking the
// server rebuilds (sortedplayers_cron and its spare) lives in a second file beside it
// (rankingFileBeside): SQLite has one writer per file, so a rebuild writing the ranking never
// holds the lock that the game's updates of players wait for. Every connection attaches it as
// `ranking`, and the server's statements name the ranking there (statement_forms.h); the
// database's own sortedplayers_cron, where servers before kept the ranking, is no longer read.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/database.h"

namespace tessaly::server {

class SqliteDatabase final : public Database {
 public:
  // `busyTimeoutMs`: how long a writer waits for another before its statement fails.
  SqliteDatabase(std::filesystem::path file, int busyTimeoutMs);
  ~SqliteDatabase() override;
  std::unique_ptr<Connection> connect() override;
  // Writes the log back into the file from a thread of its own, once a second, instead of in
  // whichever request's commit finds the log long (which then waits for it). Connections made
  // from now on leave it to that thread.
  void checkpointInTheBackground();
  const char* name() const override { return "SQLite"; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_, rankingFile_;
  int busyTimeoutMs_;
  std::atomic<bool> backgroundCheckpoints_{false};
  std::once_flag rankingReady_;
  std::mutex writeGate_;  // this process's writers, one after another
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

// A connection attaches the ranking read-only; the rebuild makes its own connection write it
// for a while (`writable`) and gives it back read-only afterwards.
void attachRanking(Connection& db, bool writable);

// "tessaly.sqlite" → "tessaly.ranking.sqlite", in the same folder.
std::filesystem::path rankingFileBeside(const std::filesystem::path& file);

}  // namespace tessaly::server
