/*
 * Answers requests for the built page with files from one folder. The root is resolved to its real
 * path once, before any request is answered; each request then goes through fileUnderRoot, which
 * turns the path into a real file below that root or into nothing. From the file found, the answer
 * derives the body to send (plain or a precompressed sibling), the media type, the cache rule and
 * the ETag, and it reads the contents only when the client's own tag no longer matches. Apart from
 * the root, no state is kept between requests, so a file replaced on disk is seen by the next one.
 */
#include "server/static_files.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tessaly::server {

namespace {

namespace fs = std::filesystem;

// Gives -1 for anything but a hexadecimal digit, which lets the caller reject a broken escape by
// its sign.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One segment of a path, decoded; none when it has a broken escape or decodes to a byte that
// no file name of the page has ("/", NUL, control bytes).
std::optional<std::string> decodedSegment(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      // Both digits must be there: in "%4" at the end of a segment i + 2 equals the size, so the
      // escape is cut short.
      if (i + 2 >= raw.size()) return std::nullopt;
      const int high = hexValue(raw[i + 1]), low = hexValue(raw[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Where char is signed, the bytes of UTF-8 names from 0x80 up are negative and would pass for
    // control bytes below 0x20; unsigned, they are let through.
    const auto byte = static_cast<unsigned char>(c);
    // Tested after decoding, so that "%2F" (2 * 16 + 15 = 47, a "/") can't bring a separator into
    // what was split as one segment.
    if (c == '/' || byte < 0x20 || byte == 0x7F) return std::nullopt;
    out += c;
  }
  return out;
}

// Compares whole path components, not characters: "/srv/website/a" is not within "/srv/web",
// though the text begins alike. Both paths must already be real ones, and an empty root holds
// every file.
bool within(const fs::path& root, const fs::path& file) {
  auto r = root.begin(), f = file.begin();
  for (; r != root.end(); ++r, ++f) {
    if (f == file.end() || *r != *f) return false;
  }
  return true;
}

// A content hash in the name: a run of at least eight hexadecimal digits between "." or "-"
// and the next ".", as bundlers write them ("tessaly.3f9a2b1c.wasm", "app-0123abcd.js").
bool hashedName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '.' && name[i] != '-') continue;
    std::size_t j = i + 1;
    while (j < name.size() && std::isxdigit(static_cast<unsigned char>(name[j]))) ++j;
    // In "tessaly.3f9a2b1c.wasm" i is 7 and j stops at 16, so the run is 16 - 7 - 1 = 8 digits and
    // a "." follows. Eight decimal digits count as well, so a file named that way must get a new
    // name whenever its contents change.
    if (j - i - 1 >= 8 && j < name.size() && name[j] == '.') return true;
  }
  return false;
}

// What the page's loader must never take from a cache without asking: the page itself, the
// service worker (a stale one keeps an old game) and the manifest.
bool alwaysAsked(std::string_view name) {
  return name.ends_with(".html") || name.ends_with(".webmanifest") || name == "manifest.json" ||
         name == "service-worker.js" || name == "sw.js";
}

// An empty file gives an empty string; none means only that the file could not be opened.
std::optional<std::string> wholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// A strong validator from what changes with the contents: size and modification time, and the
// encoding sent (each encoding is another body).
std::string entityTag(const struct stat& st, std::string_view coding) {
  char tag[96];
  // Size and time in nanoseconds, both in hexadecimal: 4096 bytes changed one second after the
  // epoch and sent as br give "1000-3b9aca00-br", quotes included. The quotes are part of the tag,
  // as tagMatches compares them too.
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%.*s\"", static_cast<unsigned long long>(st.st_size),
                static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ULL +
                    static_cast<unsigned long long>(st.st_mtim.tv_nsec),
                coding.empty() ? "" : "-", static_cast<int>(coding.size()), coding.data());
  return tag;
}

bool tagMatches(std::string_view ifNoneMatch, const std::string& tag) {
  std::size_t from = 0;
  // Cutting at commas is enough because the tags made by entityTag hold none.
  while (from < ifNoneMatch.size()) {
    std::size_t end = ifNoneMatch.find(',', from);
    if (end == std::string_view::npos) end = ifNoneMatch.size();
    std::string_view one = ifNoneMatch.substr(from, end - from);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (one.starts_with("W/")) one.remove_prefix(2);  // If-None-Match compares weakly
    if (one == "*" || one == tag) return true;
    from = end + 1;
  }
  return false;
}

HttpResponse plain(int status, std::string body, bool head = false) {
  HttpResponse r{status, "text/plain; charset=utf-8", std::move(body)};
  r.headOnly = head;
  return r;
}

}  // namespace

// Each segment is checked in its decoded form, so "%2e%2e" is refused just as ".." is.
std::optional<fs::path> fileUnderRoot(const fs::path& root, std::string_view requestPath) {
  if (!requestPath.starts_with('/')) return std::nullopt;
  fs::path file = root;
  std::string_view rest = requestPath.substr(1);
  // True when the path ends in "/": at once for "/" itself, otherwise when the last segment had a
  // slash and nothing after it. "/docs" without the slash stays a folder and fails the regular
  // file test below.
  bool folder = rest.empty();
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view raw = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    const auto segment = decodedSegment(raw);
    if (!segment || segment->empty() || segment->front() == '.') return std::nullopt;
    file /= *segment;
    folder = slash != std::string_view::npos && rest.empty();
  }
  if (folder) file /= "index.html";
  std::error_code ec;
  // Resolving needs the file to exist, so a missing one ends here; the containment test has to use
  // this resolved path, since a link inside the root may lead out of it.
  const fs::path real = fs::canonical(file, ec);
  if (ec || !within(root, real) || !fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

std::string_view mediaTypeOf(const fs::path& file) {
  // The array's size must equal its entries: a spare slot would be an empty pair, which matches a
  // file without an extension and gives it an empty type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".ttf", "font/ttf"},
      {".woff2", "font/woff2"},
  }};
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [end, type] : kTypes) {
    if (extension == end) return type;
  }
  return "application/octet-stream";
}

bool acceptsEncoding(std::string_view header, std::string_view coding) {
  // Kept apart until the whole header is read, because "*" may come before or after the coding's
  // own entry.
  std::optional<bool> named, any;
  std::size_t from = 0;
  while (from < header.size()) {
    std::size_t end = header.find(',', from);
    if (end == std::string_view::npos) end = header.size();
    std::string_view item = header.substr(from, end - from);
    from = end + 1;
    double weight = 1;
    if (const std::size_t semi = item.find(';'); semi != std::string_view::npos) {
      std::string_view parameter = item.substr(semi + 1);
      item = item.substr(0, semi);
      while (!parameter.empty() && parameter.front() == ' ') parameter.remove_prefix(1);
      if (parameter.starts_with("q=") || parameter.starts_with("Q=")) {
        // Text that is no number reads as 0 and so refuses the coding.
        weight = std::strtod(std::string(parameter.substr(2)).c_str(), nullptr);
      }
    }
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    std::string name(item);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == coding) named = weight > 0;
    if (name == "*") any = weight > 0;
  }
  // The coding's own entry beats "*": "gzip;q=0, *" refuses gzip but allows br. An empty header
  // allows neither.
  return named ? *named : any.value_or(false);
}

// Must have returned true before answer is called: root_ is assigned before the folder test, so
// after a failure it holds no usable root.
bool StaticFiles::open(const fs::path& root, std::string& error) {
  std::error_code ec;
  root_ = fs::canonical(root, ec);
  if (ec || !fs::is_directory(root_, ec)) {
    error = "the web root " + root.string() + " is not a folder";
    return false;
  }
  return true;
}

HttpResponse StaticFiles::answer(const HttpRequest& request) const {
  const bool head = request.method == "HEAD";
  if (request.method != "GET" && !head) {
    HttpResponse r = plain(405, "GET or HEAD only\n");
    r.headers.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  const auto file = fileUnderRoot(root_, request.path);
  if (!file) return plain(404, "not found\n", head);

  const std::string accepted = request.header("accept-encoding");
  fs::path sent = *file;
  std::string coding;
  bool siblings = false;
  // Brotli is tried first and wins whenever the client takes it, whatever the weights say.
  // Siblings pass through fileUnderRoot as well, so a link among them can't lead outside the root.
  for (const auto& [suffix, name] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
    const auto sibling = fileUnderRoot(
        root_, request.path.ends_with('/') ? request.path + "index.html" + suffix : request.path + suffix);
    if (!sibling) continue;
    // Noted even when the client takes no such encoding: the plain body too must carry Vary, or a
    // shared cache could hand it out for every Accept-Encoding.
    siblings = true;
    if (coding.empty() && acceptsEncoding(accepted, name)) {
      sent = *sibling;
      coding = name;
    }
  }
  struct stat st {};
  if (::stat(sent.c_str(), &st) != 0) return plain(404, "not found\n", head);

  // The type comes from the file asked for, not the one sent; the extension ".br" would make it
  // application/octet-stream.
  HttpResponse r{200, std::string(mediaTypeOf(*file)), {}};
  const std::string name = file->filename().string();
  // A page such as "index.0123abcd.html" has a hash in its name and is still asked for again, as
  // alwaysAsked overrules it.
  r.cacheControl = hashedName(name) && !alwaysAsked(name) ? "public, max-age=31536000, immutable" : "no-cache";
  r.headers = {{"Cross-Origin-Opener-Policy", "same-origin"},
               {"Cross-Origin-Embedder-Policy", "require-corp"},
               {"Cross-Origin-Resource-Policy", "same-origin"}};
  const std::string tag = entityTag(st, coding);
  r.headers.emplace_back("ETag", tag);
  if (siblings) r.headers.emplace_back("Vary", "Accept-Encoding");
  if (!coding.empty()) r.headers.emplace_back("Content-Encoding", coding);
  // Comes after the headers are set, so that a 304 carries the same ETag, Vary and cache rule as
  // the full answer, and before the file is read.
  if (tagMatches(request.header("if-none-match"), tag)) {
    r.status = 304;
    return r;
  }
  auto bytes = wholeFile(sent);
  if (!bytes) return plain(404, "not found\n", head);
  r.body = std::move(*bytes);
  r.headOnly = head;
  return r;
}

}  // namespace tessaly::server
