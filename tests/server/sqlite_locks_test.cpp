// Which SQLite lock each of the server's writers waits for. The ranking has a file of its own,
// so that the rebuild and the game's updates of players never wait for each other (SQLite has
// one writer per file); the writers of one process take turns among themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "server/ranking_refresher.h"
#include "server/sqlite_database.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

using server::Cell;
using TableRows = std::vector<std::vector<Cell>>;

class SqliteLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    makeDatabase();
    auto db = database_->connect();
    for (int i = 1; i <= 3; ++i) {
      db->run("INSERT INTO players (email, level, accuracy) VALUES ('a@x', ?, 50)", {std::int64_t(i)});
    }
    server::rebuildRanking(*db);
  }

  // No busy wait at all: a statement that meets another writer's lock fails at once.
  void makeDatabase() {
    database_ = std::make_unique<server::SqliteDatabase>(file(), 0);
    database_->createSchema();
  }
  std::filesystem::path file() const { return folder_.path() / "tessaly.sqlite"; }

  TempFolder folder_;
  std::unique_ptr<server::SqliteDatabase> database_;
};

TEST_F(SqliteLocks, TheRankingIsRebuiltWhileAnUpdateOfPlayersHoldsItsLock) {
  auto game = database_->connect();
  game->execute("BEGIN");
  game->run("UPDATE players SET level = 9 WHERE id = 1", {});  // the writer's lock of players, held

  auto refresh = database_->connect();
  EXPECT_NO_THROW(server::rebuildRanking(*refresh));
  game->commit();
  EXPECT_EQ(refresh->run("SELECT id FROM ranking.sortedplayers_cron ORDER BY `rank`", {}).rows,
            (TableRows{{"3"}, {"2"}, {"1"}}));  // read before the update committed
}

TEST_F(SqliteLocks, UpdatesTransactionsAndReadsGoOnWhileARebuildWritesTheRanking) {
  auto refresh = database_->connect();
  server::attachRanking(*refresh, true);
  refresh->execute("BEGIN");
  refresh->execute("DELETE FROM ranking.sortedplayers_cron_spare");  // as a rebuild's copy does

  auto game = database_->connect();
  EXPECT_EQ(game->run("UPDATE players SET level = 9 WHERE id = 1", {}).changed, 1u);
  ASSERT_NO_THROW(game->begin());  // a transaction of several statements
  game->run("UPDATE players SET accuracy = 60 WHERE id = 2", {});
  game->commit();
  EXPECT_EQ(game->run("SELECT id FROM ranking.sortedplayers_cron ORDER BY `rank`", {}).rows,
            (TableRows{{"3"}, {"2"}, {"1"}}));
  EXPECT_THROW(game->run("DELETE FROM ranking.sortedplayers_cron", {}), server::DatabaseError);  // only the rebuild
  refresh->rollback();
  server::attachRanking(*refresh, false);
  server::rebuildRanking(*refresh);
  EXPECT_EQ(game->run("SELECT id FROM ranking.sortedplayers_cron ORDER BY `rank`", {}).rows,
            (TableRows{{"1"}, {"3"}, {"2"}}));
}

// A database whose ranking is still among its own tables (before the ranking had a file of its
// own) hands that ranking over, so the game does not read an empty one until the next rebuild.
TEST_F(SqliteLocks, ARankingKeptInTheDatabaseItselfIsHandedOverOnce) {
  database_->connect()->execute("INSERT INTO main.sortedplayers_cron (id, `rank`) VALUES (2, 1), (1, 2)");
  database_.reset();
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(server::rankingFileBeside(file()).string() + suffix);
  }
  makeDatabase();
  EXPECT_EQ(database_->connect()->run("SELECT id, `rank` FROM ranking.sortedplayers_cron ORDER BY `rank`", {}).rows,
            (TableRows{{"2", "1"}, {"1", "2"}}));
  // Once the file has its ranking, the database's old one is left where it is.
  database_.reset();
  makeDatabase();
  auto db = database_->connect();
  server::rebuildRanking(*db);
  EXPECT_EQ(db->run("SELECT id FROM ranking.sortedplayers_cron ORDER BY `rank`", {}).rows,
            (TableRows{{"3"}, {"2"}, {"1"}}));
}

// The writers of one server process take turns rather than fail for each other, however short
// the wait for another process's writer is set.
TEST_F(SqliteLocks, AWriterOfTheSameProcessWaitsItsTurnInsteadOfFailing) {
  auto first = database_->connect(), second = database_->connect();
  first->begin();
  std::optional<std::uint64_t> changed;
  std::thread other([&] { changed = second->run("UPDATE players SET level = 8 WHERE id = 2", {}).changed; });
  first->run("UPDATE players SET level = 9 WHERE id = 1", {});
  first->commit();
  other.join();
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(first->run("SELECT level FROM players WHERE id <= 2 ORDER BY id", {}).rows, (TableRows{{"9"}, {"8"}}));
}

TEST(SqliteRankingFileName, StandsBesideTheDatabase) {
  EXPECT_EQ(server::rankingFileBeside("/srv/data/tessaly.sqlite"), "/srv/data/tessaly.ranking.sqlite");
  EXPECT_EQ(server::rankingFileBeside("/srv/data/game"), "/srv/data/game.ranking");
}

}  // namespace
}  // namespace tessaly::testing
