// tessaly-server: the game's server endpoints over HTTP(S), with SQLite or MariaDB behind them.
//   tessaly-server [--config FILE] [--set KEY=VALUE]...   (settings: server_config.h)
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "base/program_arguments.h"
#include "server/gateway.h"
#include "server/geo_locator.h"
#include "server/http_service.h"
#include "server/mariadb_database.h"
#include "server/ranking_refresher.h"
#include "server/schema_migrations.h"
#include "server/server_config.h"
#include "server/server_log.h"
#include "server/service_manager.h"
#include "server/sqlite_database.h"

namespace {

// Shown below the options in the help. The defaults are written out by hand, so a default changed
// in the settings code has to be changed here too.
constexpr const char* kSettingsHelp = R"(Settings (JSON keys of the --config file, or --set KEY=VALUE):
  listen, port             where to serve (default 127.0.0.1:8080; port 0: any free port)
  dataFolder               the server's folder (default: tessaly-server under the XDG data home)
  database                 sqlite (default) or mariadb
  sqliteFile               default dataFolder/tessaly.sqlite
  sqliteBusyTimeoutMs      how long a writer waits for another (default 10000)
  mariadbHost, mariadbPort, mariadbSocket, mariadbUser, mariadbDatabase
  mariadbNodes             a Galera cluster's nodes ("host:port" or socket paths), own node first
  mariadbPasswordFile      a file holding the database password (or TESSALY_MARIADB_PASSWORD)
  transferPepperFile       a file holding the key of the transfer codes' hashes
  createSchema             create the tables, or apply missing migrations, at start (default true;
                           false: refuse to start unless the database has every migration)
  checksumMultiplier       the game's own value (required)
  locationRequestToken     the game's own value (required)
  rankingRefreshSeconds    how often the ranking is rebuilt (default 60; 0: never)
  tlsCertificate, tlsKey   serve HTTPS with these PEM files; without them only on loopback
  trustedProxies           addresses whose forwarding header is believed
  forwardedForHeader       that header (default X-Forwarded-For)
  geoipDatabase, geoipDatabaseV6   GeoIP files (defaults: Debian's when present)
  threads                  requests served at once (default 16)
  readerThreads            threads that accept connections and read requests (default 4)
  webRoot                  a folder of the built web page, served at / (default: none)
)";

}  // namespace

// Starts in a fixed order: settings, signal mask, database and schema, GeoIP files, gateway, port,
// then serving until a stop signal. Returns 2 for bad settings, 1 when a later step or the serving
// fails, and 0 after a normal stop or a finished --migrate; the argument parser may set a code of
// its own.
int main(int argc, char** argv) {
  using namespace tessaly::server;
  // --config and --set are read in the order given, later ones winning.
  std::vector<std::string> ordered;
  CLI::App app{"The server of " + std::string(tessaly::program::kDisplayName) +
                   ": the database and location endpoints over HTTP(S).",
               "tessaly-server"};
  tessaly::addVersionFlag(app);
  app.footer(kSettingsHelp);
  bool migrateOnly = false;
  app.add_flag("--migrate", migrateOnly,
               "Create the schema or apply the migrations the database lacks, then exit (whatever createSchema says)");
  // Both options append to the one list, and trigger_on_parse runs the callback as each is met
  // instead of grouped by option at the end. So --set threads=4 --config a.json --set threads=8
  // reaches loadServerConfig in just that order, and 8 wins. TakeAll allows the repeats.
  app.add_option_function<std::string>(
         "--config",
         [&](const std::string& file) {
           ordered.insert(ordered.end(), {"--config", file});
         },
         "Read settings from this JSON file; may be repeated")
      ->type_name("FILE")
      ->trigger_on_parse()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option_function<std::string>(
         "--set",
         [&](const std::string& pair) {
           ordered.insert(ordered.end(), {"--set", pair});
         },
         "Set one setting; may be repeated")
      ->type_name("KEY=VALUE")
      ->trigger_on_parse()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  const auto parsed = tessaly::parseArguments(app, std::vector<std::string>(argv + 1, argv + argc));
  std::cout << parsed.out;
  std::cerr << parsed.err;
  // Tests whether a code is present, not its value, so a code of 0 ends the program here as well.
  if (parsed.exitCode) return *parsed.exitCode;
  std::string error;
  const auto config = loadServerConfig(ordered, error);
  if (!config) {
    std::cerr << "tessaly-server: " << error << "\n";
    return 2;
  }

  // Every thread started from here on leaves SIGINT and SIGTERM to the one that waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A new thread inherits the mask of its creator, so this must come before anything below starts
  // one. sigwait needs the signals blocked too: otherwise their default action would end the
  // process before the stopper could act.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the other side has closed then fails with an error instead of ending
  // the whole process.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<Database> database;
  try {
    if (config->database == "sqlite") {
      std::error_code ec;
      // A bare file name such as tessaly.sqlite has an empty parent path, so "." stands in for it.
      // With the error_code, a failure is not thrown as a filesystem_error, which the catch below
      // does not take.
      std::filesystem::create_directories(
          config->sqliteFile.parent_path().empty() ? "." : config->sqliteFile.parent_path(), ec);
      auto sqlite = std::make_unique<SqliteDatabase>(config->sqliteFile, config->sqliteBusyTimeoutMs);
      // Called while the pointer still has its SQLite type; the move below then leaves both
      // branches with a plain Database.
      sqlite->checkpointInTheBackground();
      database = std::move(sqlite);
    } else {
      database = std::make_unique<MariaDbDatabase>(config->mariadb);
    }
    // Either connects, so an unreachable database stops the start rather than the first request.
    if (migrateOnly || config->createSchema) {
      database->createSchema();
    } else {
      // This connection serves the check alone and closes at the end of the block. The dialect
      // picks which list of migrations the database is held against.
      auto connection = database->connect();
      checkSchema(*connection, knownMigrations(connection->dialect()));
    }
    // Leaves before the GeoIP files and the port are touched, so migrating needs neither.
    if (migrateOnly) {
      std::printf("tessaly-server: the %s database has every migration\n", database->name());
      return 0;
    }
  } catch (const DatabaseError& e) {
    std::cerr << "tessaly-server: " << e.what() << "\n";
    return 1;
  }

  GeoLocator geo;
  if (!geo.open(config->maxmindDatabase, config->geoipDatabase, config->geoipDatabaseV6, error)) {
    std::cerr << "tessaly-server: " << error << "\n";
    return 1;
  }
  // Locals are destroyed in reverse order, so the gateway goes before the database and the locator
  // it was given, and http before the gateway it refers to. Keep this order of declaration.
  Gateway gateway({config->checksumMultiplier, config->locationRequestToken, config->unclaimedRowsOpen,
                   config->liveRankingSeconds, config->transferPepper},
                  *database, geo);
  HttpService http(*config, gateway);
  std::unique_ptr<RankingRefresher> refresher;
  // With 0 the pointer stays null and no refresher runs. Its callback refers to http, so it is
  // declared after http and is destroyed first, also when binding fails below.
  if (config->rankingRefreshSeconds > 0)
    refresher = std::make_unique<RankingRefresher>(*database, config->rankingRefreshSeconds, [&http](double seconds) {
      http.metrics().countRankingRefresh(seconds);
    });

  // With port 0 in the settings this is the port the system chose, so the messages below print it
  // and not config->port.
  const int port = http.bind();
  if (port < 0) {
    std::cerr << "tessaly-server: cannot listen on " << config->listen << ":" << config->port << "\n";
    return 1;
  }
  std::thread stopper([&http, stopSignals] {
    int received = 0;
    // Takes the first of the two signals. Both stay blocked afterwards, so a second one does not
    // cut the stop short.
    sigwait(&stopSignals, &received);
    logLine(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
    notifyStopping();
    // Makes serve() return in the main thread, which then does the rest of the shutdown.
    http.stop();
  });
  // serve() can also end without a signal; joining would then wait on sigwait for one that may
  // never come.
  stopper.detach();

  const std::string host = config->listen.find(':') != std::string::npos ? "[" + config->listen + "]" : config->listen;
  std::printf("tessaly-server: serving %s://%s:%d with %s\n", http.scheme().c_str(), host.c_str(), port,
              database->name());
  // Output to a pipe or a file is buffered, so without the flush a program waiting for this line
  // might not see it while the server runs.
  std::fflush(stdout);
  logLine("serving on port " + std::to_string(port) + " with " + database->name());
  // Told once the schema is settled and the port is bound, and before serve(), which blocks until
  // the server stops.
  notifyReady();
  const bool served = http.serve();
  // Ends the refresher while http and the database, which it uses, still exist.
  refresher.reset();
  return served ? 0 : 1;
}
