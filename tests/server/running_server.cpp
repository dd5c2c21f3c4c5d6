/*
 * Runs a server as a child process and talks to it over HTTP. The constructor spawns it with its
 * output sent to files in a fresh folder, then polls the standard output file until the port
 * appears. Until then port_ is 0, so a test must check started() before it sends a request. The
 * request functions share one helper that opens a new client each time and returns just the body.
 * The destructor stops the child before it deletes the folder the child writes to.
 */
#include "server/running_server.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "online/url_encode.h"

// POSIX leaves this declaration to the program. The child gets the test's environment unchanged.
extern char** environ;

namespace tessaly::testing {

namespace {

// mkdtemp writes the chosen name over the X's, so the name must be a writable array and not a
// pointer to a literal. A failure gives an empty path, which the destructor checks before it
// deletes.
std::filesystem::path freshFolder() {
  char name[] = "/tmp/tessaly-server-test-XXXXXX";
  return mkdtemp(name) ? name : "";
}

}  // namespace

// The checksum counts the bytes of the text before encoding: "whereAmI" has 8, so with the
// multiplier 7 it is (8 + 2) × 7 = 70.
std::string gameQuery(const std::string& text, unsigned multiplier) {
  return "q=" + urlencode(text) + "&checksum=" + std::to_string((text.size() + 2) * multiplier);
}

RunningServer::RunningServer(const std::vector<std::string>& settings) : folder_(freshFolder()) {
  std::vector<std::string> args{
      TESSALY_SERVER_PROGRAM,          "--config", TESSALY_SERVER_SOURCE "/settings.json", "--set", "port=0", "--set",
      "dataFolder=" + folder_.string()};
  for (const auto& s : settings) {
    args.push_back("--set");
    args.push_back(s);
  }
  const std::string out = (folder_ / "stdout.txt").string(), err = (folder_ / "server.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change or go away before the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, 0 for success. After a failure pid_ stays -1 and
  // the destructor has no process to stop.
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    problem_ = "cannot start " + args[0];
    return;
  }
  pid_ = pid;
  // The first line on standard output names the port once the server listens.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(out);
    std::string line;
    if (std::getline(in, line) && line.find(" with ") != std::string::npos) {
      const auto colon = line.rfind(':', line.find(" with "));
      port_ = std::stoi(line.substr(colon + 1));
      return;
    }
    int status = 0;
    // WNOHANG makes this a glance, not a wait. A child that has ended is reaped here, so pid_ is
    // reset: the destructor must not signal a number the system may have given to another process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      problem_ = "the server stopped at once:\n" + log();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // pid_ is kept after a timeout, so the destructor still stops the slow process.
  problem_ = "the server did not start within 60 s:\n" + log();
}

RunningServer::~RunningServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the whole test program.
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::string RunningServer::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string RunningServer::log() const {
  std::ifstream in(folder_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

std::string getFrom(int port, const std::string& pathAndQuery,
                    const std::vector<std::pair<std::string, std::string>>& headers) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30);
  client.set_url_encode(false);  // the query is encoded already, as the game encodes it
  httplib::Headers sent;
  for (const auto& [name, value] : headers) sent.emplace(name, value);
  const auto answer = client.Get(pathAndQuery.c_str(), sent);
  // The status is dropped: a refusal and a success differ only in their body, and a failed
  // connection reads the same as an empty answer.
  return answer ? answer->body : "";
}

}  // namespace

std::string RunningServer::get(const std::string& pathAndQuery,
                               const std::vector<std::pair<std::string, std::string>>& headers) const {
  return getFrom(port_, pathAndQuery, headers);
}

std::string RunningServer::send(const std::string& statement,
                                const std::vector<std::pair<std::string, std::string>>& headers) const {
  return sendStatement(port_, statement, headers);
}

std::string sendStatement(int port, const std::string& statement,
                          const std::vector<std::pair<std::string, std::string>>& headers) {
  // Every byte but letters and digits as %XX, so what arrives is the text byte for byte.
  std::string q;
  for (const char c : statement) {
    // Without the cast a byte from 0x80 up could be negative, which isalnum does not allow and
    // which %02X would print as eight digits. The buffer holds the percent sign, two digits and
    // the closing NUL.
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b)) {
      q += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", b);
      q += escaped;
    }
  }
  return getFrom(port,
                 "/accessTessaly/accessDatabase.php?q=" + q + "&checksum=" + std::to_string((statement.size() + 2) * 7),
                 headers);
}

}  // namespace tessaly::testing
