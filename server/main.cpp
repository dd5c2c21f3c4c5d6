// tessaly-server: the game's server endpoints over HTTP(S), with SQLite or MariaDB behind them.
//   tessaly-server --config FILE [--set KEY=VALUE]...   (settings: server_config.h)
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "server/gateway.h"
#include "server/geo_locator.h"
#include "server/http_service.h"
#include "server/mariadb_database.h"
#include "server/ranking_refresher.h"
#include "server/server_config.h"
#include "server/server_log.h"
#include "server/sqlite_database.h"

int main(int argc, char** argv) {
  using namespace tessaly::server;
  std::string error;
  const auto config = loadServerConfig(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!config) {
    std::cerr << "tessaly-server: " << error << "\n"
              << "usage: tessaly-server --config FILE [--set KEY=VALUE]...\n";
    return 2;
  }

  // Every thread started from here on leaves SIGINT and SIGTERM to the one that waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<Database> database;
  try {
    if (config->database == "sqlite") {
      std::error_code ec;
      std::filesystem::create_directories(
          config->sqliteFile.parent_path().empty() ? "." : config->sqliteFile.parent_path(), ec);
      auto sqlite = std::make_unique<SqliteDatabase>(config->sqliteFile, config->sqliteBusyTimeoutMs);
      sqlite->checkpointInTheBackground();
      database = std::move(sqlite);
    } else {
      database = std::make_unique<MariaDbDatabase>(config->mariadb);
    }
    if (config->createSchema) database->createSchema();
    database->connect();  // fails now rather than at the first request
  } catch (const DatabaseError& e) {
    std::cerr << "tessaly-server: " << e.what() << "\n";
    return 1;
  }

  GeoLocator geo;
  if (!geo.open(config->maxmindDatabase, config->geoipDatabase, config->geoipDatabaseV6, error)) {
    std::cerr << "tessaly-server: " << error << "\n";
    return 1;
  }
  Gateway gateway(
      {config->checksumMultiplier, config->locationRequestToken, config->unclaimedRowsOpen, config->liveRankingSeconds},
      *database, geo);
  HttpService http(*config, gateway);
  std::unique_ptr<RankingRefresher> refresher;
  if (config->rankingRefreshSeconds > 0)
    refresher = std::make_unique<RankingRefresher>(*database, config->rankingRefreshSeconds, [&http](double seconds) {
      http.metrics().countRankingRefresh(seconds);
    });

  const int port = http.bind();
  if (port < 0) {
    std::cerr << "tessaly-server: cannot listen on " << config->listen << ":" << config->port << "\n";
    return 1;
  }
  std::thread stopper([&http, stopSignals] {
    int received = 0;
    sigwait(&stopSignals, &received);
    logLine(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
    http.stop();
  });
  stopper.detach();

  const std::string host = config->listen.find(':') != std::string::npos ? "[" + config->listen + "]" : config->listen;
  std::printf("tessaly-server: serving %s://%s:%d with %s\n", http.scheme().c_str(), host.c_str(), port,
              database->name());
  std::fflush(stdout);
  logLine("serving on port " + std::to_string(port) + " with " + database->name());
  const bool served = http.serve();
  refresher.reset();
  return served ? 0 : 1;
}
