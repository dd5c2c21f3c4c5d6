// The location from a MaxMind-format database: a city file fills cityAndState and the
// coordinates, and what it does not know is left to the legacy country files. The database is
// a small one written here in the format's own layout (one network, 8.8.8.0/24).
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/geo_locator.h"
#include "server/running_server.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

// The format's data section: a control byte of type and size, then the value.
class MmdbData {
 public:
  MmdbData& map(std::size_t entries) { return control(7, entries); }
  MmdbData& array(std::size_t entries) { return extended(11, entries); }
  MmdbData& text(std::string_view s) {
    control(2, s.size());
    bytes_.append(s);
    return *this;
  }
  MmdbData& real(double d) {
    control(3, 8);
    const auto bits = std::bit_cast<std::uint64_t>(d);
    for (int i = 7; i >= 0; --i) bytes_ += static_cast<char>(bits >> (8 * i));
    return *this;
  }
  MmdbData& uint(int type, std::uint64_t v, std::size_t width) {
    type < 8 ? control(type, width) : extended(type, width);
    for (int i = static_cast<int>(width) - 1; i >= 0; --i) bytes_ += static_cast<char>(v >> (8 * i));
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  MmdbData& control(int type, std::size_t size) {
    bytes_ += static_cast<char>((type << 5) | static_cast<int>(size));  // every size here is below 29
    return *this;
  }
  MmdbData& extended(int type, std::size_t size) {
    bytes_ += static_cast<char>(size);
    bytes_ += static_cast<char>(type - 7);
    return *this;
  }
  std::string bytes_;
};

void writeCityDatabase(const std::filesystem::path& file) {
  // The search tree: 24 nodes along the bits of 8.8.8.0/24, 24-bit records; the other branch of
  // each node is "nothing" (the node count), the last one points into the data.
  const std::uint32_t prefix = 0x080808;
  const std::uint32_t nodes = 24;
  std::string tree;
  auto record = [&](std::uint32_t v) {
    for (int i = 2; i >= 0; --i) tree += static_cast<char>(v >> (8 * i));
  };
  for (std::uint32_t depth = 0; depth < nodes; ++depth) {
    const bool one = (prefix >> (23 - depth)) & 1;
    const std::uint32_t next = depth + 1 < nodes ? depth + 1 : nodes + 16;  // data offset 0
    record(one ? nodes : next);
    record(one ? next : nodes);
  }
  MmdbData data;
  data.map(4)
      .text("city")
      .map(1)
      .text("names")
      .map(1)
      .text("en")
      .text("Mountain View")
      .text("country")
      .map(1)
      .text("iso_code")
      .text("US")
      .text("location")
      .map(2)
      .text("latitude")
      .real(37.386)
      .text("longitude")
      .real(-122.0838)
      .text("subdivisions")
      .array(1)
      .map(1)
      .text("names")
      .map(1)
      .text("en")
      .text("California");
  MmdbData meta;
  meta.map(9)
      .text("languages")
      .array(1)
      .text("en")
      .text("description")
      .map(1)
      .text("en")
      .text("a network for the tests")
      .text("node_count")
      .uint(6, nodes, 4)
      .text("record_size")
      .uint(5, 24, 2)
      .text("ip_version")
      .uint(5, 4, 2)
      .text("database_type")
      .text("GeoLite2-City")
      .text("binary_format_major_version")
      .uint(5, 2, 2)
      .text("binary_format_minor_version")
      .uint(5, 0, 2)
      .text("build_epoch")
      .uint(9, 1700000000, 8);
  std::ofstream out(file, std::ios::binary);
  out << tree << std::string(16, '\0') << data.bytes() << "\xAB\xCD\xEFMaxMind.com" << meta.bytes();
}

TEST(MaxMind, ACityFileGivesCityStateAndCoordinatesAndTheCountryFilesTheRest) {
  TempFolder folder;
  const auto file = folder.path() / "city.mmdb";
  writeCityDatabase(file);
  server::GeoLocator geo;
  std::string error;
  const bool legacy = std::filesystem::exists("/usr/share/GeoIP/GeoIP.dat");
  ASSERT_TRUE(geo.open(file.string(), legacy ? "/usr/share/GeoIP/GeoIP.dat" : "", "", error)) << error;
  const auto place = geo.locate("8.8.8.8");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->country, "US");
  EXPECT_EQ(place->cityAndState, "Mountain View, California");
  EXPECT_EQ(place->latitude, "37.3860");
  EXPECT_EQ(place->longitude, "-122.0838");
  if (legacy) {
    const auto fallback = geo.locate("193.0.6.139");  // outside the small file: the country file answers
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->country.empty());
    EXPECT_EQ(fallback->cityAndState, "");
  }
  EXPECT_FALSE(server::GeoLocator().open((folder.path() / "missing.mmdb").string(), "", "", error));
}

TEST(MaxMind, TheLocationEndpointAnswersFromTheConfiguredFile) {
  TempFolder folder;
  const auto file = folder.path() / "city.mmdb";
  writeCityDatabase(file);
  RunningServer server(
      {"maxmindDatabase=" + file.string(), "trustedProxies=[\"127.0.0.1\"]", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  const std::string answer =
      server.get("/accessTessaly/returnIPandLocation.php?" + gameQuery("whereAmI"), {{"X-Forwarded-For", "8.8.8.8"}});
  const auto result = nlohmann::json::parse(answer)["result"];
  EXPECT_EQ(result["cityAndState"], "Mountain View, California") << answer;
  EXPECT_EQ(result["country"], "US");
}

}  // namespace
}  // namespace tessaly::testing
