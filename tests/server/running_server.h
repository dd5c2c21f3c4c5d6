#pragma once
// A tessaly-server process for the tests: its own data folder, any free loopback port, stopped
// (SIGTERM, by its process id) when the object goes. Its log is kept for the test to read.
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::testing {

class RunningServer {
 public:
  // `settings`: extra --set KEY=VALUE pairs (the multiplier is 7 and the token "whereAmI").
  explicit RunningServer(const std::vector<std::string>& settings = {});
  ~RunningServer();
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string address() const;
  const std::filesystem::path& dataFolder() const { return folder_; }
  std::filesystem::path sqliteFile() const { return folder_ / "tessaly.sqlite"; }
  std::string log() const;
  const std::string& problem() const { return problem_; }

  // A GET of `path` + "?" + query on the server, the answer's body ("" when none came).
  std::string get(const std::string& pathAndQuery,
                  const std::vector<std::pair<std::string, std::string>>& headers = {}) const;
  // The statement sent byte for byte, with its right checksum (and the headers given).
  std::string send(const std::string& statement,
                   const std::vector<std::pair<std::string, std::string>>& headers = {}) const;

 private:
  std::filesystem::path folder_;
  int pid_ = -1;
  int port_ = 0;
  std::string problem_;
};

// The statement sent byte for byte to the server on this loopback port, with its right checksum
// (and the headers given); the answer's body, "" when none came.
std::string sendStatement(int port, const std::string& statement,
                          const std::vector<std::pair<std::string, std::string>>& headers = {});

// "q=" + the text encoded as the game encodes it + "&checksum=" + (bytes + 2) × 7.
std::string gameQuery(const std::string& text, unsigned multiplier = 7);

}  // namespace tessaly::testing
