/*
 * Finds the country, city and coordinates of an address, and works out which address a request
 * came from. open loads up to three databases, and locate asks the MaxMind one first, then the
 * older GeoIP one for the address family. normalAddress gives each address a single spelling, on
 * which both the lookups and the proxy comparison rely. The older databases are read under a
 * mutex.
 */
#include "server/geo_locator.h"

#include <GeoIP.h>
#include <GeoIPCity.h>
#include <arpa/inet.h>
#include <maxminddb.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tessaly::server {

namespace {

// City and country editions need different lookup calls, so locate asks this before choosing one.
bool isCityEdition(GeoIP* db) {
  const int edition = GeoIP_database_edition(db);
  return edition == GEOIP_CITY_EDITION_REV0 || edition == GEOIP_CITY_EDITION_REV1 ||
         edition == GEOIP_CITY_EDITION_REV0_V6 || edition == GEOIP_CITY_EDITION_REV1_V6;
}

std::string degrees(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return text;
}

// Takes over the record and frees it at the end; its strings are copied into the place before
// that. A null record leaves the place as it was.
void fromCity(GeoIPRecord* record, Place& place) {
  if (!record) return;
  if (record->country_code) place.country = record->country_code;
  std::string city = record->city ? record->city : "";
  const char* region = record->country_code && record->region
                           ? GeoIP_region_name_by_code(record->country_code, record->region)
                           : nullptr;
  // The region is added only behind a known city, as in "Austin, Texas"; a region alone is
  // dropped.
  if (!city.empty() && region) city += std::string(", ") + region;
  place.cityAndState = city;
  place.coordinates = true;
  place.latitude = degrees(record->latitude);
  place.longitude = degrees(record->longitude);
  GeoIPRecord_delete(record);
}

GeoIP* openOne(const std::string& file, std::string& error) {
  // No file name means this database is not wanted: null without an error, which open tells apart
  // from a failure by the error text.
  if (file.empty()) return nullptr;
  GeoIP* db = GeoIP_open(file.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
  if (!db) error = "cannot open the GeoIP database " + file;
  return db;
}

std::string mmdbText(MMDB_entry_s& entry, const char* const* path) {
  MMDB_entry_data_s data{};
  if (MMDB_aget_value(&entry, &data, path) != MMDB_SUCCESS || !data.has_data ||
      data.type != MMDB_DATA_TYPE_UTF8_STRING) {
    return "";
  }
  // The library's string has no terminating zero, so its length must come from data_size.
  return std::string(data.utf8_string, data.data_size);
}

std::optional<double> mmdbNumber(MMDB_entry_s& entry, const char* const* path) {
  MMDB_entry_data_s data{};
  if (MMDB_aget_value(&entry, &data, path) != MMDB_SUCCESS || !data.has_data) return std::nullopt;
  if (data.type == MMDB_DATA_TYPE_DOUBLE) return data.double_value;
  if (data.type == MMDB_DATA_TYPE_FLOAT) return static_cast<double>(data.float_value);
  return std::nullopt;
}

}  // namespace

std::optional<Place> GeoLocator::fromMaxmind(const std::string& address) const {
  if (!maxmind_) return std::nullopt;
  int gaiError = 0, mmdbError = 0;
  MMDB_lookup_result_s found = MMDB_lookup_string(maxmind_, address.c_str(), &gaiError, &mmdbError);
  // gaiError reports an unreadable address, mmdbError a failed lookup, and found_entry is false
  // when the database has nothing for the address. In each case locate goes on to the GeoIP
  // databases.
  if (gaiError || mmdbError != MMDB_SUCCESS || !found.found_entry) return std::nullopt;
  static const char* const kCountry[] = {"country", "iso_code", nullptr};
  static const char* const kCity[] = {"city", "names", "en", nullptr};
  // The "0" is an array index: the first subdivision listed.
  static const char* const kRegion[] = {"subdivisions", "0", "names", "en", nullptr};
  static const char* const kLatitude[] = {"location", "latitude", nullptr};
  static const char* const kLongitude[] = {"location", "longitude", nullptr};
  Place place;
  place.country = mmdbText(found.entry, kCountry);
  place.cityAndState = mmdbText(found.entry, kCity);
  const std::string region = mmdbText(found.entry, kRegion);
  if (!place.cityAndState.empty() && !region.empty()) place.cityAndState += ", " + region;
  const auto latitude = mmdbNumber(found.entry, kLatitude), longitude = mmdbNumber(found.entry, kLongitude);
  // One coordinate without the other is of no use, so both must be there.
  if (latitude && longitude) {
    place.coordinates = true;
    place.latitude = degrees(static_cast<float>(*latitude));
    place.longitude = degrees(static_cast<float>(*longitude));
  }
  // An entry with none of these fields counts as not found, so that the GeoIP databases still get
  // their turn.
  if (place.country.empty() && place.cityAndState.empty() && !place.coordinates) return std::nullopt;
  return place;
}

GeoLocator::~GeoLocator() {
  if (maxmind_) {
    MMDB_close(maxmind_);
    // MMDB_close frees what the struct holds, but not the struct itself, which open allocated.
    delete maxmind_;
  }
  if (v4_) GeoIP_delete(v4_);
  if (v6_) GeoIP_delete(v6_);
}

bool GeoLocator::open(const std::string& maxmindFile, const std::string& v4File, const std::string& v6File,
                      std::string& error) {
  if (!maxmindFile.empty()) {
    maxmind_ = new MMDB_s{};
    if (const int status = MMDB_open(maxmindFile.c_str(), MMDB_MODE_MMAP, maxmind_); status != MMDB_SUCCESS) {
      delete maxmind_;
      // Back to null, so that the destructor does not close a database that never opened.
      maxmind_ = nullptr;
      error = "cannot open the MaxMind database " + maxmindFile + ": " + MMDB_strerror(status);
      return false;
    }
  }
  v4_ = openOne(v4File, error);
  // Failure is read from the error text, so the caller must pass in an empty string.
  if (!error.empty()) return false;
  v6_ = openOne(v6File, error);
  return error.empty();
}

std::optional<Place> GeoLocator::locate(const std::string& address) const {
  const std::string normal = normalAddress(address);
  if (normal.empty()) return std::nullopt;
  if (auto place = fromMaxmind(normal)) return place;
  // A colon is enough to tell the families apart, because normalAddress has already turned
  // IPv4-mapped addresses into dotted form.
  const bool v6 = normal.find(':') != std::string::npos;
  GeoIP* db = v6 ? v6_ : v4_;
  if (!db) return std::nullopt;
  Place place;
  std::lock_guard lock(mutex_);
  if (isCityEdition(db)) {
    fromCity(v6 ? GeoIP_record_by_addr_v6(db, normal.c_str()) : GeoIP_record_by_addr(db, normal.c_str()), place);
  } else {
    const char* code =
        v6 ? GeoIP_country_code_by_addr_v6(db, normal.c_str()) : GeoIP_country_code_by_addr(db, normal.c_str());
    if (code) place.country = code;
  }
  if (place.country.empty() && place.cityAndState.empty() && !place.coordinates) return std::nullopt;
  return place;
}

// Reads the text into bytes and writes it back, so that different spellings of one IPv6 address
// become equal. Text that is not an address gives an empty string.
std::string normalAddress(const std::string& text) {
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    char out[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &v4, out, sizeof out) ? out : "";
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return {};
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    // The last four of the sixteen bytes are the IPv4 address, already in network order.
    std::copy(v6.s6_addr + 12, v6.s6_addr + 16, reinterpret_cast<unsigned char*>(&v4));
    char out[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &v4, out, sizeof out) ? out : "";
  }
  char out[INET6_ADDRSTRLEN];
  return inet_ntop(AF_INET6, &v6, out, sizeof out) ? out : "";
}

// Walks the forwarded list from its right end, the entry added last, for as long as the current
// address is a trusted proxy. With peer P1, the list "A, B, P2" and P1 and P2 trusted, it steps to
// P2, then to B, and stops there: A is never read, since B is not trusted to vouch for it.
std::string callerAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  // Compared as text, so the configured proxies must be spelled as normalAddress writes them.
  auto trusted = [&](const std::string& a) {
    return std::find(trustedProxies.begin(), trustedProxies.end(), a) != trustedProxies.end();
  };
  std::string current = normalAddress(peer);
  if (current.empty()) current = peer;
  std::size_t end = forwardedFor.size();
  // The test of end also keeps end - 1 from wrapping around when the list is empty or begins with
  // a comma.
  while (trusted(current) && end > 0) {
    const std::size_t comma = forwardedFor.rfind(',', end - 1);
    const std::size_t from = comma == std::string::npos ? 0 : comma + 1;
    std::string entry = forwardedFor.substr(from, end - from);
    // An entry of blanks alone is erased entirely here, and the next line then leaves it empty.
    entry.erase(0, entry.find_first_not_of(" \t"));
    entry.erase(entry.find_last_not_of(" \t") + 1);
    const std::string next = normalAddress(entry);
    // An entry that is no address ends the walk, and the last trusted proxy reached is the answer.
    if (next.empty()) break;
    current = next;
    if (comma == std::string::npos) break;
    end = comma;
  }
  return current;
}

}  // namespace tessaly::server
