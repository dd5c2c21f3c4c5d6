#pragma once
// The three-node Galera cluster of scripts/cluster with its two tessaly-server processes, for
// the tests: the script is driven through its standard input (--control), so that when the test
// program ends, however it ends, the script sees the end of its input and stops everything.
#include <string>
#include <vector>

namespace tessaly::testing {

class GaleraCluster {
 public:
  // `serverSettings`: KEY=VALUE settings for both servers.
  explicit GaleraCluster(const std::vector<std::string>& serverSettings = {});
  ~GaleraCluster();
  GaleraCluster(const GaleraCluster&) = delete;
  GaleraCluster& operator=(const GaleraCluster&) = delete;

  bool started() const { return started_; }
  // Not started because this machine lacks what the cluster needs (the reason in problem()).
  bool unavailable() const { return unavailable_; }
  const std::string& problem() const { return problem_; }

  // The servers' ports: server 1 prefers node 1, server 2 node 2.
  int serverPort(int server) const { return serverPorts_.at(server - 1); }
  // Node n's unix socket (root, no password).
  const std::string& socket(int node) const { return sockets_.at(node - 1); }

  // SIGKILL of node n: its process is gone, nothing flushed.
  bool killNode(int node);
  // Starts node n again; true once it has rejoined and caught up.
  bool startNode(int node);

  // Everything the script printed so far (for failure messages).
  const std::string& transcript() const { return transcript_; }

 private:
  bool command(const std::string& line, const std::string& answerPrefix, int seconds);
  bool readLine(std::string& line, int seconds);

  int pid_ = -1, toScript_ = -1, fromScript_ = -1;
  bool started_ = false, unavailable_ = false;
  std::string problem_, transcript_, pending_;
  std::vector<int> serverPorts_;
  std::vector<std::string> sockets_;
};

}  // namespace tessaly::testing
