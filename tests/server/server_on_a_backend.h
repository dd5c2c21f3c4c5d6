#pragma once
// A tessaly-server process on each storage, and the statements the client builds for it.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "online/db_commands.h"
#include "online/shape_fill.h"
#include "server/running_server.h"

namespace tessaly::testing {

// The statement the client builds for `command` with these values (every other value "1").
inline std::string clientStatement(const char* command, const std::map<std::string, std::string>& values,
                                   const std::vector<std::string>& conditions = {}) {
  const ShapeSource source{
      [&](std::string_view name) -> std::optional<SlotValue> {
        if (name.starts_with("players")) return 5.0;  // the ranking's rows above and below: numbers
        const auto found = values.find(std::string(name));
        return found == values.end() ? std::string("1") : found->second;
      },
      [&](std::string_view c) { return std::find(conditions.begin(), conditions.end(), c) != conditions.end(); }};
  std::string problem;
  return fillShape(dbCommandAt(*findDBCommand(command)).shape, source, problem).value();
}

// The storage emptied and a server started on it. The server never rebuilds the ranking on
// its own, so the storage changes only by the tests' requests (snapshots compare it whole).
class ServerOnABackend : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    std::vector<std::string> settings = serverSettings();
    settings.push_back("rankingRefreshSeconds=0");
    server_ = std::make_unique<RunningServer>(settings);
    ASSERT_TRUE(server_->started()) << server_->problem();
  }

  std::unique_ptr<RunningServer> server_;
};

}  // namespace tessaly::testing
