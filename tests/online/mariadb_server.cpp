/*
 * Runs a private MariaDB server for one object's lifetime and passes SQL text to it over a unix
 * socket. The constructor loads the client library, bootstraps a data folder, spawns the server
 * and tries to connect until one attempt succeeds; the resulting connection then serves each later
 * query. A failure at any of these steps leaves its reason in `problem_` and undoes what was
 * begun. Reads go through `run`, which collects one result set per statement, with `rows` and
 * `value` narrowing that down. Teardown goes in reverse: connection, server process, folder, and
 * last the library.
 */
#include "mariadb_server.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mariadb/mysql.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tessaly::testing {

namespace fs = std::filesystem;

// The few client functions the tests use, looked up in the shared library.
struct MariaDbServer::Library {
  // Stays null when `dlopen` fails, which the destructor checks before closing.
  void* handle = nullptr;
// clang-format off
#define TESSALY_MYSQL_FUNCTIONS(X)                                                               \
  X(mysql_init) X(mysql_options) X(mysql_real_connect) X(mysql_close) X(mysql_real_query)       \
  X(mysql_store_result) X(mysql_free_result) X(mysql_num_fields) X(mysql_fetch_field_direct)    \
  X(mysql_fetch_row) X(mysql_fetch_lengths) X(mysql_field_count) X(mysql_affected_rows)         \
  X(mysql_next_result) X(mysql_error) X(mysql_real_escape_string)
// clang-format on
#define TESSALY_MYSQL_POINTER(name) decltype(&::name) name = nullptr;
  // Becomes one null pointer per listed function. `decltype` takes the exact signature from the
  // header without referring to the symbol, so nothing has to be linked.
  TESSALY_MYSQL_FUNCTIONS(TESSALY_MYSQL_POINTER)
#undef TESSALY_MYSQL_POINTER

  std::string load() {
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a test; RTLD_LOCAL
    // keeps the library's symbols out of the lookup for others.
    handle = dlopen("libmariadb.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::string("cannot load MariaDB's client library: ") + dlerror();
#define TESSALY_MYSQL_LOOKUP(name)                               \
  name = reinterpret_cast<decltype(name)>(dlsym(handle, #name)); \
  if (!name) return "libmariadb.so.3 has no " #name;
    // Returns at the first name the library lacks. The handle stays open then, and the destructor
    // closes it.
    TESSALY_MYSQL_FUNCTIONS(TESSALY_MYSQL_LOOKUP)
#undef TESSALY_MYSQL_LOOKUP
    return {};
  }
  // Runs after the body of `~MariaDbServer`, so `stop` has closed the connection while the
  // function pointers were still valid.
  ~Library() {
    if (handle) dlclose(handle);
  }
#undef TESSALY_MYSQL_FUNCTIONS
};

namespace {

// Gives the full path of an executable, or an empty string. Folders from PATH are put in front one
// by one, so they come before the fixed ones and the last of them is tried first: "/a:/b" searches
// /b, /a, /usr/sbin and so on.
std::string findProgram(const std::string& name) {
  std::vector<std::string> folders{"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin", "/usr/libexec"};
  if (const char* path = std::getenv("PATH")) {
    std::stringstream parts(path);
    for (std::string folder; std::getline(parts, folder, ':');) folders.insert(folders.begin(), folder);
  }
  for (const auto& folder : folders) {
    const fs::path candidate = fs::path(folder) / name;
    // An empty PATH entry would turn the candidate into a path relative to the working directory,
    // so it is skipped.
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Starts `args` with its output going to `log`; the process id, or -1.
int spawn(const std::vector<std::string>& args, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_APPEND lets the installer and then the server write to the same log without overwriting each
  // other. Descriptor 1 has to be opened before the next action copies it to 2.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  // The pointers refer into `args`, which outlives the spawn call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // `posix_spawn` does not search PATH, so the first argument must be a full path as `findProgram`
  // gives it. It returns an error number, with 0 for success.
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// The last 2000 bytes of a log, to keep failure messages short; a file that cannot be opened gives
// an empty string.
std::string tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// The server refuses to run as root unless told to; the tests run as whoever runs them.
std::vector<std::string> userOption() {
  if (geteuid() == 0) return {"--user=root"};
  return {};
}

}  // namespace

MariaDbServer::MariaDbServer() : lib_(std::make_unique<Library>()) {
  // A start that failed halfway may have left a process or a folder behind, so it is cleaned up at
  // once; `problem_` survives for the caller.
  if (!start()) stop();
}

MariaDbServer::~MariaDbServer() { stop(); }

// `couldNotStart_` is set for missing programs, a failed spawn, an early exit and a timeout.
// Failures of the library, the folder, the installer or the database creation leave it false.
bool MariaDbServer::start() {
  if (problem_ = lib_->load(); !problem_.empty()) return false;
  const std::string daemon = findProgram("mariadbd");
  const std::string installer = findProgram("mariadb-install-db");
  if (daemon.empty() || installer.empty()) {
    couldNotStart_ = true;
    problem_ = "mariadbd or mariadb-install-db not found (Debian package mariadb-server)";
    return false;
  }
  char folder[] = "/tmp/tessaly-mariadb-XXXXXX";
  // `mkdtemp` replaces the X's in place, hence the writable array. `folder_` is set after success,
  // so `stop` has nothing to delete if this fails.
  if (!mkdtemp(folder)) return problem_ = "cannot make a folder under /tmp", false;
  folder_ = folder;
  socket_ = folder_ + "/server.sock";
  const std::string data = folder_ + "/data", log = folder_ + "/server.log";

  // Each server bootstraps in its own folder, so tests running side by side never meet.
  std::vector<std::string> install{installer,
                                   "--no-defaults",
                                   "--datadir=" + data,
                                   "--tmpdir=" + folder_,
                                   "--auth-root-authentication-method=normal",
                                   "--skip-test-db",
                                   "--skip-name-resolve"};
  for (const auto& o : userOption()) install.push_back(o);
  const int installPid = spawn(install, log);
  int status = 0;
  // The order matters: `status` holds a meaningful value once `waitpid` has returned this very
  // process.
  if (installPid < 0 || waitpid(installPid, &status, 0) != installPid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    problem_ = "mariadb-install-db failed:\n" + tail(log);
    return false;
  }

  // --no-defaults must come first among the options; it keeps the machine's own configuration
  // files out. The nopad collation makes trailing spaces count in comparisons.
  std::vector<std::string> serve{daemon,
                                 "--no-defaults",
                                 "--datadir=" + data,
                                 "--socket=" + socket_,
                                 "--skip-networking",
                                 "--pid-file=" + folder_ + "/server.pid",
                                 "--tmpdir=" + folder_,
                                 "--log-error=" + log,
                                 "--skip-log-bin",
                                 "--innodb-buffer-pool-size=16M",
                                 "--character-set-server=utf8mb4",
                                 "--collation-server=utf8mb4_nopad_bin"};
  for (const auto& o : userOption()) serve.push_back(o);
  pid_ = spawn(serve, log);
  if (pid_ < 0) {
    couldNotStart_ = true;
    return problem_ = "cannot start " + daemon, false;
  }
  // Ready once it takes a connection; a server that stops on its own will not be.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (;;) {
    MYSQL* c = lib_->mysql_init(nullptr);
    // Options take effect at connect time, so the character set has to be given before the
    // attempt.
    lib_->mysql_options(c, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // With no host and a socket path the client uses the unix socket. CLIENT_MULTI_STATEMENTS is
    // what allows `run` to send several statements in one text, as the CREATE and USE below do.
    if (lib_->mysql_real_connect(c, nullptr, "root", nullptr, nullptr, 0, socket_.c_str(), CLIENT_MULTI_STATEMENTS)) {
      connection_ = c;
      break;
    }
    lib_->mysql_close(c);
    // This call also reaps the process, so the id is dropped; otherwise `stop` could signal an
    // unrelated process that got the same number.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      couldNotStart_ = true;
      return problem_ = "mariadbd stopped while starting:\n" + tail(log), false;
    }
    // `pid_` is kept here, since the server still runs and `stop` has to end it.
    if (std::chrono::steady_clock::now() > deadline) {
      couldNotStart_ = true;
      return problem_ = "mariadbd took no connection within 90 s:\n" + tail(log), false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // USE lasts as long as the connection, so later calls of `run` work in this database.
  const auto created = run("CREATE DATABASE tessaly CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin; USE tessaly");
  if (!created.error.empty()) return problem_ = "cannot create the database: " + created.error, false;
  return true;
}

// Can run twice, after a failed start and again from the destructor, because each part resets its
// own state. The server must be gone before its folder is removed.
void MariaDbServer::stop() {
  if (connection_) lib_->mysql_close(static_cast<MYSQL*>(connection_));
  connection_ = nullptr;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > deadline) {
        // After 30 seconds without an exit the process is killed; the blocking wait then collects
        // it so that no zombie remains.
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
  }
  if (!folder_.empty()) {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    fs::remove_all(folder_, ec);
    folder_.clear();
  }
}

QueryOutcome MariaDbServer::run(std::string_view text) {
  QueryOutcome outcome;
  auto* c = static_cast<MYSQL*>(connection_);
  if (!c) return outcome.error = "no server", outcome;
  auto& l = *lib_;
  // The length goes along, so the text needs no terminator and may contain zero bytes.
  if (l.mysql_real_query(c, text.data(), static_cast<unsigned long>(text.size())) != 0) {
    outcome.error = l.mysql_error(c);
    return outcome;
  }
  for (;;) {
    ResultSet set;
    // A null result has two meanings: the statement returns no rows, or fetching them failed. A
    // field count other than 0 tells the failure apart.
    if (MYSQL_RES* result = l.mysql_store_result(c)) {
      const unsigned fields = l.mysql_num_fields(result);
      for (unsigned i = 0; i < fields; ++i) {
        const MYSQL_FIELD* f = l.mysql_fetch_field_direct(result, i);
        set.columns.emplace_back(f->name, f->name_length);
      }
      while (MYSQL_ROW row = l.mysql_fetch_row(result)) {
        const unsigned long* lengths = l.mysql_fetch_lengths(result);
        Row cells;
        for (unsigned i = 0; i < fields; ++i) {
          // A null pointer is SQL NULL and stays distinct from an empty string. The length is
          // needed because a value may contain zero bytes.
          cells.push_back(row[i] ? Cell(std::string(row[i], lengths[i])) : std::nullopt);
        }
        set.rows.push_back(std::move(cells));
      }
      l.mysql_free_result(result);
    } else if (l.mysql_field_count(c) != 0) {
      outcome.error = l.mysql_error(c);
      return outcome;
    } else {
      set.affectedRows = l.mysql_affected_rows(c);
    }
    outcome.sets.push_back(std::move(set));
    // 0 means another result is ready, -1 that there are no more, and above 0 that the next
    // statement failed. Sets gathered before a failure stay in the outcome.
    const int next = l.mysql_next_result(c);
    if (next < 0) break;
    if (next > 0) {
      outcome.error = l.mysql_error(c);
      break;
    }
  }
  return outcome;
}

// Gives the rows of the last statement. EXPECT lets the test go on after a failure, so an empty
// list is returned then.
std::vector<Row> MariaDbServer::rows(std::string_view text) {
  const auto outcome = run(text);
  EXPECT_EQ(outcome.error, "") << text;
  if (!outcome.error.empty() || outcome.sets.empty()) return {};
  return outcome.sets.back().rows;
}

// Both SQL NULL and a read of the wrong shape come back as none; a row count other than 1 also
// fails the test.
Cell MariaDbServer::value(std::string_view text) {
  const auto all = rows(text);
  EXPECT_EQ(all.size(), 1u) << text;
  if (all.size() != 1 || all[0].size() != 1) return std::nullopt;
  return all[0][0];
}

// Each byte can become two, plus a terminator: "it's" reserves 9 bytes and is cut back to 5. The
// connection supplies the character set, so the server must have started.
std::string MariaDbServer::serverEscape(std::string_view text) {
  std::string out(text.size() * 2 + 1, '\0');
  const unsigned long n = lib_->mysql_real_escape_string(static_cast<MYSQL*>(connection_), out.data(), text.data(),
                                                         static_cast<unsigned long>(text.size()));
  out.resize(n);
  return out;
}

}  // namespace tessaly::testing
