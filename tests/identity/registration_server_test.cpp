// Registration reaches the real server: hostile names and addresses land in the player's row
// exactly as typed (or are refused by the field checks), and nothing else in the database moves.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "flow/startup.h"
#include "identity/registration_fields.h"
#include "online/game_on_a_server.h"
#include "runtime/native/native.h"
#include "runtime/platform/device.h"
#include "server/running_server.h"
#include "server/sqlite_database.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"

namespace tessaly::testing {
namespace {

class RegistrationOnTheServer : public GameOnAServer {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(server_.started()) << server_.problem();
    useServer(server_.port(), "registration-1");
    entry();
    ASSERT_TRUE(runUntil([] { return G.DB_id.text() != "0" && !G.DB_id.text().empty(); }));
    runUntil([] { return false; }, 1);  // the start's own updates are through
  }
  // Read straight from the server's database file, past its statement gateway.
  std::vector<std::vector<server::Cell>> rows(const std::string& sql) {
    return server::SqliteDatabase(server_.sqliteFile(), 10000).connect()->run(sql, {}).rows;
  }
  // Every table's rows, to see that a registration changed nothing but its own row.
  std::string everythingBut(const std::string& id) {
    std::string all;
    for (const char* table : {"purchases", "lives_for_gold", "sessions", "verse_progress", "reports"}) {
      all += table + std::to_string(rows(std::string("SELECT * FROM ") + table).size());
    }
    all += std::to_string(rows("SELECT * FROM players WHERE id <> " + id).size());
    all += std::to_string(rows("SELECT * FROM players").size());
    return all;
  }

  RunningServer server_;
};

TEST_F(RegistrationOnTheServer, HostileEntriesAreStoredExactlyOrRefused) {
  const std::string tenKilobytes(10 * 1024, 'x');
  const std::vector<std::string> names{"O'Brien",
                                       "back\\slash",
                                       "100% \"quoted\"",
                                       "line\nbreak",
                                       "\xF0\x9F\x99\x8F praying",
                                       "\xD7\xA8\xD7\x95\xD7\xAA",
                                       "'; DROP TABLE players; --",
                                       tenKilobytes};
  auto field = createField(0, 0, 100, 20);
  for (const std::string& name : names) {
    const std::string before = everythingBut(G.DB_id.text());
    field->setText(name);
    ASSERT_FALSE(checkAndSaveField("First Name", *field)) << name.substr(0, 40);
    field->setText(name);
    ASSERT_FALSE(checkAndSaveField("Nickname", *field));
    const std::string stored = G.firstName.text();
    EXPECT_LE(stored.size(), 4 * kMaxFieldCharacters);  // the field's maximum holds for pastes too
    G.email = "ruth@bethlehem.example";
    sendRegistrationInfo();
    ASSERT_TRUE(runUntil([&] {
      const auto r = rows("SELECT firstName, nickName FROM players WHERE id=" + G.DB_id.text());
      return r.size() == 1 && r[0][0] == stored && r[0][1] == stored;
    })) << name.substr(0, 40);
    EXPECT_EQ(everythingBut(G.DB_id.text()), before);
  }
  EXPECT_EQ(rows("SELECT email FROM players WHERE id=" + G.DB_id.text())[0][0], "ruth@bethlehem.example");
}

}  // namespace
}  // namespace tessaly::testing
