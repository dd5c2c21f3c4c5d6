/*
 * Runs tables of inputs through the configuration loader and the caller lookup, then asks the geo
 * locator about a few addresses. The loader tests hand over argument lists and read the outcome
 * from the optional that comes back: a value means accepted, an empty one refused, and the error
 * text only explains a failed check. The caller test passes plain strings for peer, header and
 * proxies. The last test needs country files installed on the machine and is skipped where they
 * cannot be opened.
 */
#include "server/server_config.h"

#include <gtest/gtest.h>

#include "server/geo_locator.h"

namespace tessaly::server {
namespace {

TEST(ServerConfig, PlainHttpOnlyOnLoopbackAndNoPasswordAmongTheSettings) {
  // These two settings alone are accepted, as the first case shows, so a refusal further down
  // comes from what that case adds.
  const std::vector<std::string> base{"--set", "checksumMultiplier=7", "--set", "locationRequestToken=t"};
  struct Case {
    std::vector<std::string> more;
    bool accepted;
  } cases[] = {
      {{}, true},
      {{"--set", "listen=::1"}, true},
      {{"--set", "listen=127.0.0.5"}, true},
      {{"--set", "listen=0.0.0.0"}, false},
      {{"--set", "listen=192.0.2.2"}, false},
      {{"--set", "listen=0.0.0.0", "--set", "tlsCertificate=c.pem", "--set", "tlsKey=k.pem"}, true},
      {{"--set", "tlsCertificate=c.pem"}, false},
      {{"--set", "mariadbPassword=secret"}, false},
      {{"--set", "database=oracle"}, false},
      {{"--set", "port=70000"}, false},
      {{"--set", "port=eighty"}, false},
      {{"--set", "checksumMultiplier=0"}, false},
      {{"--set", "trustedProxies=[\"10.0.0.1\", \"::ffff:127.0.0.1\"]"}, true},
      {{"--set", "trustedProxies=[\"proxy.example\"]"}, false},
      {{"--config", "/nonexistent.json"}, false},
      {{"--bogus"}, false},
      {{"--set", "prot=8080"}, false},  // a misspelt key is not ignored
      {{"--set", "maxConnections=0"}, false},
      {{"--set", "readerThreads=0"}, false},
      {{"--set", "readerThreads=8"}, true},
      {{"--set", "keepAliveSeconds=0"}, false},
      {{"--set", "maxBodyBytes=100"}, false},
      {{"--set", "listenBacklog=4096", "--set", "maxRequestsPerConnection=100"}, true},
      {{"--set", "webRoot=/tmp"}, true},
      {{"--set", "webRoot=/nonexistent/dist"}, false},
      {{"--set", "webRoot=/etc/passwd"}, false},  // a file, not a folder
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = base;
    // The case's settings come after the base ones. With checksumMultiplier=0 the loader therefore
    // sees 7 and then 0, and must refuse although the first value was good.
    args.insert(args.end(), c.more.begin(), c.more.end());
    std::string error;
    EXPECT_EQ(loadServerConfig(args, error).has_value(), c.accepted) << testing::PrintToString(c.more) << error;
  }
  std::string error;
  EXPECT_FALSE(loadServerConfig({"--set", "locationRequestToken=t"}, error)) << "no multiplier";
}

// An entry without a port gets 3306, a bracketed IPv6 address loses its brackets, and a path
// becomes the socket of host localhost. One bad entry refuses the whole configuration.
TEST(ServerConfig, TheDatabaseNodesAreHostsWithPortsOrSockets) {
  struct Case {
    const char* nodes;
    std::vector<MariaDbNode> read;  // empty: refused
  } cases[] = {
      {R"(["db1:3307", "db2"])", {{"db1", 3307, ""}, {"db2", 3306, ""}}},
      {R"(["[::1]:3308", "/run/mysqld/a.sock"])", {{"::1", 3308, ""}, {"localhost", 3306, "/run/mysqld/a.sock"}}},
      {R"(["127.0.0.1:0"])", {}},
      {R"(["127.0.0.1:65536"])", {}},
      {R"(["db1:"])", {}},
      {R"(["db1:33o6"])", {}},
      {R"([":3306"])", {}},
      {R"(["[::1"])", {}},
      {R"(["db 1:3306"])", {}},
      {R"("db1:3306")", {}},  // a list, not one text
  };
  for (const auto& c : cases) {
    std::string error;
    const auto config = loadServerConfig({"--set", "checksumMultiplier=7", "--set", "locationRequestToken=t", "--set",
                                          "database=mariadb", "--set", std::string("mariadbNodes=") + c.nodes},
                                         error);
    ASSERT_EQ(config.has_value(), !c.read.empty()) << c.nodes << " " << error;
    // A refusal that was expected ends here, because there is no configuration to look into.
    if (!config) continue;
    // The sizes must agree before the loop indexes both lists, which also have to be in the same
    // order.
    ASSERT_EQ(config->mariadb.nodes.size(), c.read.size()) << c.nodes;
    for (std::size_t i = 0; i < c.read.size(); ++i) {
      EXPECT_EQ(config->mariadb.nodes[i].host, c.read[i].host) << c.nodes;
      EXPECT_EQ(config->mariadb.nodes[i].port, c.read[i].port) << c.nodes;
      EXPECT_EQ(config->mariadb.nodes[i].socket, c.read[i].socket) << c.nodes;
    }
  }
}

TEST(ServerConfig, TheCallerIsThePeerUnlessATrustedProxyForwardsForSomeoneElse) {
  const std::vector<std::string> proxies{"127.0.0.1", "10.0.0.2"};
  struct Case {
    const char* peer;
    const char* header;
    const char* caller;
  } cases[] = {
      {"198.51.100.7", "", "198.51.100.7"},
      {"198.51.100.7", "8.8.8.8", "198.51.100.7"},  // not a proxy: its header counts for nothing
      {"127.0.0.1", "", "127.0.0.1"},
      {"127.0.0.1", "8.8.8.8", "8.8.8.8"},
      {"127.0.0.1", "1.1.1.1, 8.8.8.8", "8.8.8.8"},            // the first entries are the caller's own say
      {"127.0.0.1", "1.1.1.1, 8.8.8.8, 10.0.0.2", "8.8.8.8"},  // past every trusted proxy
      {"127.0.0.1", "8.8.8.8, junk", "127.0.0.1"},
      {"::ffff:127.0.0.1", " 2001:db8::1 ", "2001:db8::1"},
      {"127.0.0.1", "::ffff:8.8.4.4", "8.8.4.4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(callerAddress(c.peer, c.header, proxies), c.caller) << c.peer << " " << c.header;
}

TEST(ServerConfig, DebiansCountryDatabaseNamesTheCountryOfAnAddress) {
  GeoLocator geo;
  std::string error;
  if (!geo.open("", "/usr/share/GeoIP/GeoIP.dat", "/usr/share/GeoIP/GeoIPv6.dat", error)) GTEST_SKIP() << error;
  const auto google = geo.locate("8.8.8.8");
  // Stops the test here on an empty result, since the next lines dereference it.
  ASSERT_TRUE(google);
  EXPECT_EQ(google->country, "US");
  EXPECT_FALSE(google->coordinates);
  EXPECT_FALSE(geo.locate("127.0.0.1"));
  EXPECT_FALSE(geo.locate("not an address"));
  // A locator that has opened no database answers with nothing.
  EXPECT_FALSE(GeoLocator().locate("8.8.8.8"));
}

}  // namespace
}  // namespace tessaly::server
