#pragma once
// The server's settings: a JSON file (--config FILE) and `--set key=value` overrides, later
// ones winning. The checksum multiplier and the location request token are the values the
// game's own settings hold; the database password is never a setting (see mariadb_database.h).
//   listen, port             where to serve (port 0: any free port, printed at start)
//   dataFolder               the server's folder (the SQLite file lives here); default
//                            tessaly-server under the XDG data home
//   database                 "sqlite" (default) or "mariadb"
//   sqliteFile               default dataFolder/tessaly.sqlite
//   sqliteBusyTimeoutMs      how long a writer waits for another (default 10000)
//   mariadbHost, mariadbPort, mariadbSocket, mariadbUser, mariadbDatabase, mariadbPasswordFile
//   mariadbNodes             a Galera cluster's nodes, "host:port" or socket paths, this process's
//                            own first (instead of mariadbHost, mariadbPort and mariadbSocket)
//   createSchema             create the tables, or apply the migrations the database lacks, at
//                            start (default true); false: only check that it has them all
//   checksumMultiplier, locationRequestToken
//   rankingRefreshSeconds    how often sortedplayers_cron is rebuilt (default 60; 0: never)
//   tlsCertificate, tlsKey   serve HTTPS with these PEM files; without them only loopback
//   trustedProxies           addresses whose forwarding header is believed
//   forwardedForHeader       that header (default X-Forwarded-For)
//   maxmindDatabase          a MaxMind-format file (.mmdb, City or Country), asked first
//   geoipDatabase, geoipDatabaseV6   legacy GeoIP files (defaults: Debian's when present)
//   threads                  requests answered at once: the worker pool (default 16)
//   readerThreads            threads that accept connections and read requests (default 4)
//   maxConnections           open connections in all (default 1024)
//   maxConnectionsPerAddress open connections from one address, the trusted proxies' excepted (default 64)
//   keepAliveSeconds         how long an idle connection stays open (default 5)
//   requestTimeoutSeconds    how long one request may take to arrive whole (default 10)
//   writeTimeoutSeconds      how long one answer may take to leave (default 10)
//   maxRequestsPerConnection requests on one connection before it is closed (default 1000)
//   listenBacklog            connections the kernel holds before they are accepted (default 1024)
//   maxRequestLineBytes      longest request line, the GET query in it (default 8192; longer: 414)
//   maxBodyBytes             longest POST body (default 65536; longer: 413)
//   liveRankingSeconds       how often one caller may rebuild the client's own ranking (default 30)
//   accessLog                one log line per request, without anything that names a player (default true)
//   mariadbConnectTimeoutSeconds, mariadbReadTimeoutSeconds   (defaults 3 and 30)
//   unclaimedRowsOpen        rows without a device secret answer requests without one (default true)
//   transferPepperFile       a file whose first line (32 characters or more) keys the hashes of the
//                            transfer codes, so a copy of the database alone cannot guess them
//   webRoot                  a folder of the built web page, served at / beside the endpoints
//                            (static_files.h); empty (the default): no page
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/mariadb_database.h"

namespace tessaly::server {

struct ServerConfig {
  std::string listen = "127.0.0.1";
  int port = 8080;
  std::filesystem::path dataFolder;
  std::string database = "sqlite";
  std::filesystem::path sqliteFile;
  int sqliteBusyTimeoutMs = 10000;
  MariaDbLogin mariadb;
  std::string mariadbPasswordFile;
  std::string transferPepperFile, transferPepper;
  bool createSchema = true;
  std::uint64_t checksumMultiplier = 0;
  std::string locationRequestToken;
  double rankingRefreshSeconds = 60;
  std::string tlsCertificate, tlsKey;
  std::vector<std::string> trustedProxies;
  std::string forwardedForHeader = "X-Forwarded-For";
  std::string maxmindDatabase, geoipDatabase, geoipDatabaseV6;
  int threads = 16;
  int readerThreads = 4;
  int maxConnections = 1024;
  int maxConnectionsPerAddress = 64;
  double keepAliveSeconds = 5, requestTimeoutSeconds = 10, writeTimeoutSeconds = 10;
  int maxRequestsPerConnection = 1000;
  int listenBacklog = 1024;
  std::size_t maxRequestLineBytes = 8192, maxBodyBytes = 65536;
  bool unclaimedRowsOpen = true;
  double liveRankingSeconds = 30;
  bool accessLog = true;
  std::filesystem::path webRoot;
};

// The settings of a command line (--config FILE, --set KEY=VALUE); none with `error` when a
// value is missing, of the wrong kind, or unsafe (plain HTTP on an address other than loopback),
// or a key is none of the above (a misspelt setting would otherwise be ignored in silence).
std::optional<ServerConfig> loadServerConfig(const std::vector<std::string>& args, std::string& error);

bool isLoopbackAddress(const std::string& host);

// Where the server keeps its data unless told otherwise: tessaly-server under the XDG data
// home; empty when there is no home to put it in.
std::filesystem::path defaultServerDataFolder();

}  // namespace tessaly::server
