// A verse report against a real tessaly-server on both storages: the client sends a report again
// whenever its answer was lost, so a report the server already holds adds nothing and is still
// answered as the first one was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server_on_a_backend.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

class VerseReport : public ServerOnABackend {
 protected:
  json report(const std::string& device, const std::string& verse) {
    const std::string sent = clientStatement("reportProgress", {{"G.deviceID", device}, {"progress", verse}});
    return json::parse(server_->send(sent), nullptr, false);
  }
};

TEST_P(VerseReport, TheSameReportTwiceLeavesOneRowAndBothAnswersSucceed) {
  for (const char* device : {"dev-1", "dev-2"}) {  // reports are taken for a device that has a row
    ASSERT_EQ(json::parse(server_->send(clientStatement("createRecord", {{"G.deviceID", device}})))["success"], true);
  }
  const json first = report("dev-1", "43:3:16");
  EXPECT_EQ(first, json::parse(R"({"success":true,"result":[1]})"));
  EXPECT_EQ(report("dev-1", "43:3:16"), first) << "the repeat answers as the first did";
  // Only the same verse of the same device is the same report.
  for (const auto& [device, verse] : {std::pair{"dev-1", "43:3:17"}, {"dev-2", "43:3:16"}, {"dev-1", "43:3:16"}}) {
    EXPECT_EQ(report(device, verse)["success"], true) << device << " " << verse;
  }
  EXPECT_EQ(rows("SELECT deviceID, progress FROM verse_progress ORDER BY id"),
            (TableRows{{"dev-1", "43:3:16"}, {"dev-1", "43:3:17"}, {"dev-2", "43:3:16"}}));
  // What the restore reads back: each verse once.
  const json restored = json::parse(server_->send("SELECT * FROM verse_progress WHERE deviceID='dev-1'"));
  EXPECT_EQ(restored["result"].size(), 3u) << restored.dump();
}

INSTANTIATE_TEST_SUITE_P(Backends, VerseReport, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
