// reportPage keeps the furthest page reached and tells the server only about a new one.
#include "online/report_page.h"

#include <gtest/gtest.h>

#include "online/online_fixture.h"
#include "runtime/http/fake_http.h"
#include "state/gamer_record.h"

namespace {

using tessaly::G;

// Feeds a series of pages to reportPage and checks after each that G.page holds the highest so far
// and that a request left only when it rose.
class ReportPage : public tessaly::testing::OnlineTest {};

TEST_F(ReportPage, OnlyAPageBeyondTheFurthestIsStoredAndSent) {
  struct Case {
    int page;
    double stored;
    // A running total: in {2, 3, 2} page 2 leaves the stored page at 3 and adds no request.
    std::size_t sent;
  } cases[] = {{1, 1, 1}, {1, 1, 1}, {3, 3, 2}, {2, 3, 2}, {10, 10, 3}, {6, 10, 3}, {11, 11, 4}};
  G.DB_id = "12";
  for (const Case& c : cases) {
    tessaly::reportPage(c.page);
    advance(5);
    EXPECT_EQ(G.page.number(), c.stored) << c.page;
    EXPECT_EQ(http().requests().size(), c.sent) << c.page;
  }
  EXPECT_NE(http().requests().back().url.find("page%3D%2711%27"), std::string::npos) << http().requests().back().url;
}

}  // namespace
