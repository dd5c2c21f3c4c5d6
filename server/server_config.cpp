/*
 * Turns a command line into a checked ServerConfig, or into none with the reason in `error`. The
 * arguments are first folded in order into one JSON object, so a later --config or --set replaces
 * an earlier key. Reader then copies the known keys over the defaults and notes their names, and
 * leftover keys are refused. The range checks, the rules between settings and the reading of
 * secret files come after that. `error` doubles as the failure flag between these steps, so
 * callers pass it in empty.
 */
#include "server/server_config.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/platform/xdg_folders.h"
#include "server/geo_locator.h"

namespace tessaly::server {

namespace {

using nlohmann::json;

constexpr const char* kDebianGeoIp = "/usr/share/GeoIP/GeoIP.dat";
constexpr const char* kDebianGeoIpV6 = "/usr/share/GeoIP/GeoIPv6.dat";

// The failing returns here and below assign `error` first and yield what follows the comma, so one
// line both reports and fails.
std::optional<json> readJsonFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) return error = "cannot read " + path, std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a syntax error gives a discarded value, which is no object; the one test
  // below thus refuses broken JSON and a bare list alike.
  json value = json::parse(text.str(), nullptr, false);
  if (!value.is_object()) return error = path + " is not a JSON object", std::nullopt;
  return value;
}

// A --set value: JSON when it reads as JSON (numbers, true, lists), a text otherwise.
json overrideValue(const std::string& text) {
  json value = json::parse(text, nullptr, false);
  return value.is_discarded() ? json(text) : value;
}

struct Reader {
  const json& values;
  std::string& error;
  std::vector<std::string> known;

  template <typename T>
  void take(const char* key, T& out) {
    // Noted even when the key is absent, because loadServerConfig refuses a key that is not in
    // this list.
    known.emplace_back(key);
    const auto found = values.find(key);
    // An absent key leaves the default in `out`, and after a first error nothing more is read, so
    // a later take() cannot replace it.
    if (found == values.end() || !error.empty()) return;
    try {
      out = found->get<T>();
    } catch (const json::exception&) {
      error = std::string("the setting ") + key + " has the wrong kind of value: " + found->dump();
    }
  }
};

// An empty first line also returns an empty text, so callers tell failure by `error`, not by the
// result.
std::string readSecretFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) return error = "cannot read the password file " + path, "";
  std::string secret;
  std::getline(in, secret);
  return secret;
}

}  // namespace

std::filesystem::path defaultServerDataFolder() {
  const auto home = rt::xdgDataHome();
  // Without this test an empty home would give the relative path tessaly-server, under whatever
  // folder the process runs in.
  return home.empty() ? std::filesystem::path() : home / "tessaly-server";
}

bool isLoopbackAddress(const std::string& host) {
  if (host == "localhost") return true;
  const std::string normal = normalAddress(host);
  return normal == "::1" || (normal.starts_with("127.") && normal.find(':') == std::string::npos);
}

std::optional<ServerConfig> loadServerConfig(const std::vector<std::string>& args, std::string& error) {
  json values = json::object();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--config" || a == "--set") && i + 1 >= args.size()) return error = a + " needs a value", std::nullopt;
    if (a == "--config") {
      const auto file = readJsonFile(args[++i], error);
      if (!file) return std::nullopt;
      // Whole top-level keys are replaced: a trustedProxies list in a second file takes the place
      // of the first one and is not joined to it.
      values.update(*file);
    } else if (a == "--set") {
      const std::string& pair = args[++i];
      const auto equals = pair.find('=');
      if (equals == std::string::npos || equals == 0) return error = "--set wants KEY=VALUE, got " + pair, std::nullopt;
      values[pair.substr(0, equals)] = overrideValue(pair.substr(equals + 1));
    } else {
      return error = "unknown argument \"" + a + "\"", std::nullopt;
    }
  }

  ServerConfig c;
  // Set before the reader runs, so the Debian files are defaults that a setting can still replace.
  if (std::ifstream(kDebianGeoIp)) c.geoipDatabase = kDebianGeoIp;
  if (std::ifstream(kDebianGeoIpV6)) c.geoipDatabaseV6 = kDebianGeoIpV6;
  std::string dataFolder = defaultServerDataFolder().string(), sqliteFile, webRoot;
  Reader r{values, error};
  r.take("listen", c.listen);
  r.take("port", c.port);
  r.take("dataFolder", dataFolder);
  r.take("database", c.database);
  r.take("sqliteFile", sqliteFile);
  r.take("sqliteBusyTimeoutMs", c.sqliteBusyTimeoutMs);
  r.take("mariadbHost", c.mariadb.host);
  r.take("mariadbPort", c.mariadb.port);
  r.take("mariadbSocket", c.mariadb.socket);
  r.take("mariadbUser", c.mariadb.user);
  r.take("mariadbDatabase", c.mariadb.database);
  r.take("mariadbPasswordFile", c.mariadbPasswordFile);
  r.take("transferPepperFile", c.transferPepperFile);
  std::vector<std::string> nodes;
  r.take("mariadbNodes", nodes);
  r.take("createSchema", c.createSchema);
  r.take("checksumMultiplier", c.checksumMultiplier);
  r.take("locationRequestToken", c.locationRequestToken);
  r.take("rankingRefreshSeconds", c.rankingRefreshSeconds);
  r.take("tlsCertificate", c.tlsCertificate);
  r.take("tlsKey", c.tlsKey);
  r.take("trustedProxies", c.trustedProxies);
  r.take("forwardedForHeader", c.forwardedForHeader);
  r.take("maxmindDatabase", c.maxmindDatabase);
  r.take("geoipDatabase", c.geoipDatabase);
  r.take("geoipDatabaseV6", c.geoipDatabaseV6);
  r.take("threads", c.threads);
  r.take("readerThreads", c.readerThreads);
  r.take("unclaimedRowsOpen", c.unclaimedRowsOpen);
  r.take("liveRankingSeconds", c.liveRankingSeconds);
  r.take("accessLog", c.accessLog);
  r.take("mariadbConnectTimeoutSeconds", c.mariadb.connectTimeoutSeconds);
  r.take("mariadbReadTimeoutSeconds", c.mariadb.readTimeoutSeconds);
  r.take("maxConnections", c.maxConnections);
  r.take("maxConnectionsPerAddress", c.maxConnectionsPerAddress);
  r.take("keepAliveSeconds", c.keepAliveSeconds);
  r.take("requestTimeoutSeconds", c.requestTimeoutSeconds);
  r.take("writeTimeoutSeconds", c.writeTimeoutSeconds);
  r.take("maxRequestsPerConnection", c.maxRequestsPerConnection);
  r.take("listenBacklog", c.listenBacklog);
  r.take("maxRequestLineBytes", c.maxRequestLineBytes);
  r.take("maxBodyBytes", c.maxBodyBytes);
  r.take("webRoot", webRoot);
  // Asked for by name so the message points to mariadbPasswordFile; the loop below would only call
  // it unknown.
  if (values.contains("mariadbPassword")) error = "the database password is not a setting: use mariadbPasswordFile";
  // Must follow the take() calls, which fill the list: a setting added without one is refused here
  // as unknown.
  for (const auto& [key, value] : values.items()) {
    if (error.empty() && std::find(r.known.begin(), r.known.end(), key) == r.known.end() && key != "mariadbPassword") {
      error = "unknown setting \"" + key + "\"";
    }
  }
  if (!error.empty()) return std::nullopt;

  // Only SQLite with no file of its own needs the folder; a sqliteFile or MariaDB does without it.
  if (dataFolder.empty() && sqliteFile.empty() && c.database == "sqlite") {
    return error = "no home folder to keep the data in: set dataFolder", std::nullopt;
  }
  c.dataFolder = dataFolder;
  c.sqliteFile = sqliteFile.empty() ? c.dataFolder / "tessaly.sqlite" : std::filesystem::path(sqliteFile);
  if (c.database != "sqlite" && c.database != "mariadb") return error = "database is sqlite or mariadb", std::nullopt;
  if (c.port < 0 || c.port > 65535) return error = "port is 0 to 65535", std::nullopt;
  if (c.threads < 1 || c.threads > 1024) return error = "threads is 1 to 1024", std::nullopt;
  if (c.readerThreads < 1 || c.readerThreads > 64) return error = "readerThreads is 1 to 64", std::nullopt;
  if (c.maxConnections < 1 || c.maxConnectionsPerAddress < 1 || c.maxRequestsPerConnection < 1 || c.listenBacklog < 1) {
    return error = "maxConnections, maxConnectionsPerAddress, maxRequestsPerConnection and listenBacklog are 1 or more",
           std::nullopt;
  }
  // Written as negations so that a NaN, for which > is false, would fail too.
  if (!(c.keepAliveSeconds > 0) || !(c.requestTimeoutSeconds > 0) || !(c.writeTimeoutSeconds > 0)) {
    return error = "keepAliveSeconds, requestTimeoutSeconds and writeTimeoutSeconds are above 0", std::nullopt;
  }
  if (c.maxRequestLineBytes < 256 || c.maxBodyBytes < 256) {
    return error = "maxRequestLineBytes and maxBodyBytes are 256 or more", std::nullopt;
  }
  // Zero is the field's default and so stands for not set; an explicit 0 is refused as well.
  if (c.checksumMultiplier == 0) return error = "checksumMultiplier (the game's own value) is not set", std::nullopt;
  if (c.locationRequestToken.empty()) return error = "locationRequestToken is not set", std::nullopt;
  if (!(c.rankingRefreshSeconds >= 0)) return error = "rankingRefreshSeconds is 0 or more", std::nullopt;
  if (!(c.liveRankingSeconds >= 0)) return error = "liveRankingSeconds is 0 or more", std::nullopt;
  if (c.tlsCertificate.empty() != c.tlsKey.empty())
    return error = "tlsCertificate and tlsKey go together", std::nullopt;
  // The pair test above has run, so an empty certificate means there is no key either, and the
  // server would speak plain HTTP.
  if (c.tlsCertificate.empty() && !isLoopbackAddress(c.listen)) {
    return error = "plain HTTP is served only on loopback: set tlsCertificate and tlsKey to listen on " + c.listen,
           std::nullopt;
  }
  if (!webRoot.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(webRoot, ec))
      return error = "webRoot " + webRoot + " is not a folder", std::nullopt;
    c.webRoot = webRoot;
  }
  for (std::string& proxy : c.trustedProxies) {
    const std::string normal = normalAddress(proxy);
    if (normal.empty()) return error = "trustedProxies holds something that is not an address: " + proxy, std::nullopt;
    proxy = normal;
  }
  for (const std::string& text : nodes) {
    const auto node = parseMariaDbNode(text, error);
    if (!node) return std::nullopt;
    c.mariadb.nodes.push_back(*node);
  }
  if (!c.transferPepperFile.empty()) {
    c.transferPepper = readSecretFile(c.transferPepperFile, error);
    if (!error.empty()) return std::nullopt;
    if (c.transferPepper.size() < 32)
      return error = "the transfer pepper file holds fewer than 32 characters", std::nullopt;
  }
  if (c.database == "mariadb") {
    // The file wins over the environment variable, and a file that cannot be read fails the load
    // rather than falling back to it.
    if (!c.mariadbPasswordFile.empty()) {
      c.mariadb.password = readSecretFile(c.mariadbPasswordFile, error);
      if (!error.empty()) return std::nullopt;
    } else if (const char* fromEnvironment = std::getenv("TESSALY_MARIADB_PASSWORD")) {
      c.mariadb.password = fromEnvironment;
    }
  }
  return c;
}

}  // namespace tessaly::server
