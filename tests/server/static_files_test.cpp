// The web page served from the web root beside the endpoints: only files under the root, with
// the headers a cross-origin isolated page needs, precompressed where the client takes it, and
// revalidated by ETag.
#include "server/static_files.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/running_server.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;
using server::fileUnderRoot;

// Makes the missing parent folders first, so a nested file such as icons/icon-192.png needs no
// setup of its own. Binary mode keeps the bytes as given, and the temporary stream closes at the
// end of the statement, so the file is complete before the next step reads or links it.
void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A built page beside a folder that must stay out of reach, with links out of and within the root.
class WebRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place with a unique suffix, so the name must be a writable array
    // and not a pointer to a literal.
    char name[] = "/tmp/tessaly-web-root-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    base_ = name;
    root_ = base_ / "dist";
    write(root_ / "index.html", "<!doctype html><title>page</title>");
    // The length is given because the bytes begin with a NUL: without it the string would end
    // there and the file would be empty.
    write(root_ / "tessaly.wasm", std::string("\0asm\1\0\0\0", 8));
    // The siblings hold plain words instead of real compressed data, each different from the
    // original, so a body alone tells which file was served.
    write(root_ / "tessaly.wasm.gz", "gzip bytes");
    write(root_ / "tessaly.wasm.br", "brotli bytes");
    write(root_ / "tessaly.js", "var Module;");
    write(root_ / "tessaly.js.gz", "gzipped js");
    write(root_ / "service-worker.js", "self.addEventListener('fetch', () => {});");
    write(root_ / "manifest.webmanifest", "{}");
    write(root_ / "app.0123abcd.js", "hashed");
    write(root_ / "icons" / "index.html", "icons");
    write(root_ / "icons" / "icon-192.png", "png");
    write(root_ / ".secret", "dot file");
    write(base_ / "outside" / "secret.txt", "outside the root");
    // Two links lead out, one straight to a file and one through a folder, since the two are
    // reached by different paths. The link that stays inside has a relative target, which is
    // resolved from the link's own folder.
    fs::create_symlink(base_ / "outside" / "secret.txt", root_ / "link-out");
    fs::create_symlink(base_ / "outside", root_ / "folder-out");
    fs::create_symlink("tessaly.js", root_ / "link-in");
    // The tests compare results with root_ / file, and a followed link comes back as its target,
    // so the root must be free of links too. Where /tmp is itself a link, the comparison would
    // otherwise fail.
    root_ = fs::canonical(root_);
  }
  // remove_all deletes links themselves and does not follow them, so the links out of the root do
  // no harm here.
  void TearDown() override { fs::remove_all(base_); }
  fs::path base_, root_;
};

TEST_F(WebRoot, APathNamesAFileUnderTheRootOrNothing) {
  const std::pair<const char*, const char*> found[] = {
      {"/", "index.html"},
      {"/tessaly.wasm", "tessaly.wasm"},
      {"/tessaly%2ewasm", "tessaly.wasm"},
      {"/icons/", "icons/index.html"},
      {"/icons/icon-192.png", "icons/icon-192.png"},
      {"/link-in", "tessaly.js"},  // a link that stays inside is followed
  };
  for (const auto& [path, file] : found) {
    const auto got = fileUnderRoot(root_, path);
    // Stops the test here, because the next line dereferences the result.
    ASSERT_TRUE(got) << path;
    EXPECT_EQ(*got, root_ / file) << path;
  }
  // Several of these would end at a real file inside the root and are refused all the same:
  // /icons/%2e%2e/index.html, /icons//icon-192.png and /./index.html. The form of the path counts,
  // not just where it ends. A folder is found only with its closing slash, so /icons is refused
  // while /icons/ gives its index.html. Broken escapes, control characters, and a path without a
  // leading slash name nothing.
  for (const char* path : {"/../outside/secret.txt",
                           "/icons/../../outside/secret.txt",
                           "/%2e%2e/outside/secret.txt",
                           "/%2E%2E/outside/secret.txt",
                           "/icons/%2e%2e/index.html",
                           "/..%2foutside%2fsecret.txt",
                           "/%2fetc%2fpasswd",
                           "//etc/passwd",
                           "/icons//icon-192.png",
                           "/./index.html",
                           "/%2e/index.html",
                           "/link-out",
                           "/folder-out/secret.txt",
                           "/.secret",
                           "/%2esecret",
                           "/index.html%00.png",
                           "/a%0ab",
                           "/%zz",
                           "/tessaly.wasm%2",
                           "/icons",
                           "/missing.js",
                           "tessaly.wasm",
                           "",
                           "/etc/passwd",
                           "/icons/..",
                           "/..",
                           "/%5c..%5coutside%5csecret.txt"}) {
    EXPECT_FALSE(fileUnderRoot(root_, path)) << path;
  }
}

TEST(StaticFiles, MediaTypesAndEncodingsAreTheOnesBrowsersWant) {
  // The case of the extension does not matter, and an unknown or absent one falls back to
  // application/octet-stream. Browsers compile WebAssembly while it streams in only when it comes
  // as application/wasm.
  const std::pair<const char*, const char*> types[] = {
      {"a/tessaly.wasm", "application/wasm"},
      {"tessaly.js", "text/javascript; charset=utf-8"},
      {"index.html", "text/html; charset=utf-8"},
      {"m.webmanifest", "application/manifest+json"},
      {"tessaly.data", "application/octet-stream"},
      {"icon.PNG", "image/png"},
      {"late-resources.json", "application/json"},
      {"no-extension", "application/octet-stream"},
      {"music/track.mp3", "audio/mpeg"},
  };
  for (const auto& [file, type] : types) EXPECT_EQ(server::mediaTypeOf(file), type) << file;

  struct Case {
    const char* header;
    const char* coding;
    bool accepted;
  };
  // A weight of 0 refuses a coding, and an entry naming the coding beats the wildcard, so "*,
  // br;q=0" refuses br. Names match whole and in either case: BR is br, but xgzip is not gzip.
  for (const Case& c : std::vector<Case>{{"gzip, deflate, br", "br", true},
                                         {"gzip, deflate, br", "gzip", true},
                                         {"gzip;q=0, br", "gzip", false},
                                         {"gzip; q=0.5", "gzip", true},
                                         {"BR", "br", true},
                                         {"*", "br", true},
                                         {"*, br;q=0", "br", false},
                                         {"*;q=0", "gzip", false},
                                         {"identity", "gzip", false},
                                         {"", "gzip", false},
                                         {"xgzip", "gzip", false}}) {
    EXPECT_EQ(server::acceptsEncoding(c.header, c.coding), c.accepted) << c.header << " / " << c.coding;
  }
}

// The answer, head and body, to one request written as it goes on the wire.
std::string answerTo(int port, const std::string& request) {
  // A bare socket sends the path exactly as written, whereas an HTTP client might tidy /../ away
  // before the server saw it.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string all;
  // If connecting fails or not all of the request is sent, the answer stays empty and the caller's
  // checks on it fail.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<long>(request.size())) {
    timeval wait{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[4096];
    // One recv may bring only part of the answer, so it reads until the server closes the
    // connection. That relies on the "Connection: close" that request() adds; on a connection kept
    // open, the loop would end only after ten seconds of silence.
    for (long n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return all;
}

// Extra headers must be whole lines, each with its own \r\n, because the Connection line follows
// them directly.
std::string request(const std::string& method, const std::string& path, const std::string& headers = "") {
  return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n";
}

// The leading \r\n ties the match to the start of a line, and a match beyond the blank line
// belongs to the body and is ignored. The name must be spelled as the server writes it. A missing
// header gives "", which the tests use to check that a header is absent.
std::string headerOf(const std::string& answer, const std::string& name) {
  const std::size_t at = answer.find("\r\n" + name + ": ");
  if (at == std::string::npos || at > answer.find("\r\n\r\n")) return "";
  // The 4 covers the \r\n before the name and the colon and space after it: for ETag, the value
  // starts 8 characters past the match.
  const std::size_t from = at + name.size() + 4;
  return answer.substr(from, answer.find("\r\n", from) - from);
}

// An answer without a blank line also gives "", so the tests that expect an empty body check the
// status as well.
std::string bodyOf(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

std::string statusOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

TEST_F(WebRoot, TheServerServesThePageBesideTheEndpointsFromOneOrigin) {
  RunningServer server({"rankingRefreshSeconds=0", "webRoot=" + root_.string()});
  ASSERT_TRUE(server.started()) << server.problem();

  const std::string page = answerTo(server.port(), request("GET", "/"));
  EXPECT_EQ(statusOf(page), "HTTP/1.1 200 OK") << page;
  EXPECT_EQ(headerOf(page, "Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(headerOf(page, "Cross-Origin-Opener-Policy"), "same-origin");
  EXPECT_EQ(headerOf(page, "Cross-Origin-Embedder-Policy"), "require-corp");
  EXPECT_EQ(headerOf(page, "Cache-Control"), "no-cache");
  EXPECT_EQ(bodyOf(page), "<!doctype html><title>page</title>");
  EXPECT_EQ(headerOf(page, "Vary"), "");  // no compressed sibling

  // The statement endpoint is still there, on the same origin.
  EXPECT_NE(server.send("SELECT id FROM players WHERE deviceID='x'").find("success"), std::string::npos);

  // These names stay the same from build to build, so a browser may keep a copy but must ask
  // before using it. A name with a hash in it, as below, stands for one content and may be kept
  // for a year: 365 * 24 * 3600 = 31536000 seconds.
  for (const char* path : {"/service-worker.js", "/manifest.webmanifest", "/tessaly.wasm"}) {
    EXPECT_EQ(headerOf(answerTo(server.port(), request("GET", path)), "Cache-Control"), "no-cache") << path;
  }
  const std::string hashed = answerTo(server.port(), request("GET", "/app.0123abcd.js"));
  EXPECT_EQ(headerOf(hashed, "Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(headerOf(hashed, "Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(headerOf(answerTo(server.port(), request("GET", "/manifest.webmanifest")), "Content-Type"),
            "application/manifest+json");

  // Paths that lead out of the root get the same 404 as the file that does not exist, so the
  // status does not tell them apart.
  for (const char* path : {"/../outside/secret.txt", "/%2e%2e/outside/secret.txt", "/link-out", "/.secret",
                           "/folder-out/secret.txt", "/nothing.js"}) {
    const std::string refused = answerTo(server.port(), request("GET", path));
    EXPECT_EQ(statusOf(refused), "HTTP/1.1 404 Not Found") << path;
    EXPECT_EQ(refused.find("outside the root"), std::string::npos) << path;
  }
  const std::string post = answerTo(server.port(), request("POST", "/", "Content-Length: 0\r\n"));
  EXPECT_EQ(statusOf(post), "HTTP/1.1 405 Method Not Allowed");
  EXPECT_EQ(headerOf(post, "Allow"), "GET, HEAD");
}

TEST_F(WebRoot, PrecompressedFilesGoWhereTheClientTakesThemAndAnUnchangedFileIsNotSentAgain) {
  RunningServer server({"rankingRefreshSeconds=0", "webRoot=" + root_.string()});
  ASSERT_TRUE(server.started()) << server.problem();
  const int port = server.port();
  struct Case {
    const char* path;
    const char* accept;
    const char* encoding;
    std::string body;
  };
  // With both codings accepted, br wins although gzip is listed first. Vary is expected even when
  // the plain file is sent, because the choice still hung on the request's header and a shared
  // cache has to know that.
  for (const Case& c : std::vector<Case>{
           {"/tessaly.wasm", "gzip, deflate, br", "br", "brotli bytes"},
           {"/tessaly.wasm", "gzip", "gzip", "gzip bytes"},
           {"/tessaly.wasm", "br;q=0, gzip", "gzip", "gzip bytes"},
           {"/tessaly.wasm", "", "", std::string("\0asm\1\0\0\0", 8)},
           {"/tessaly.js", "br", "", "var Module;"},  // no .br beside it
           {"/tessaly.js", "gzip", "gzip", "gzipped js"},
       }) {
    const std::string answer =
        answerTo(port, request("GET", c.path, *c.accept ? std::string("Accept-Encoding: ") + c.accept + "\r\n" : ""));
    const std::string label = std::string(c.path) + " / " + c.accept;
    EXPECT_EQ(headerOf(answer, "Content-Encoding"), c.encoding) << label;
    EXPECT_EQ(headerOf(answer, "Vary"), "Accept-Encoding") << label;
    EXPECT_EQ(bodyOf(answer), c.body) << label;
    // The type is that of the file asked for, not of the .br or .gz sibling whose bytes were sent.
    EXPECT_EQ(headerOf(answer, "Content-Type"),
              std::string(c.path).ends_with(".js") ? "text/javascript; charset=utf-8" : "application/wasm")
        << label;
  }

  const std::string first = answerTo(port, request("GET", "/tessaly.wasm", "Accept-Encoding: gzip\r\n"));
  const std::string tag = headerOf(first, "ETag");
  // Without a tag the comparisons below would prove nothing, as two missing headers compare equal.
  ASSERT_FALSE(tag.empty());
  const std::string again =
      answerTo(port, request("GET", "/tessaly.wasm", "Accept-Encoding: gzip\r\nIf-None-Match: " + tag + "\r\n"));
  EXPECT_EQ(statusOf(again), "HTTP/1.1 304 Not Modified") << again;
  EXPECT_EQ(bodyOf(again), "");
  EXPECT_EQ(headerOf(again, "ETag"), tag);
  // The uncompressed file is another body with another tag.
  const std::string plain = answerTo(port, request("GET", "/tessaly.wasm", "If-None-Match: " + tag + "\r\n"));
  // With one tag for both, a client holding the gzip bytes would be told that they are still right
  // for a request that did not accept gzip.
  EXPECT_EQ(statusOf(plain), "HTTP/1.1 200 OK");

  const std::string head = answerTo(port, request("HEAD", "/tessaly.js"));
  EXPECT_EQ(statusOf(head), "HTTP/1.1 200 OK");
  // HEAD gives the length that GET would send: "var Module;" is 11 bytes. No coding was accepted,
  // so it is not the 10 bytes of the .gz sibling.
  EXPECT_EQ(headerOf(head, "Content-Length"), "11");
  EXPECT_EQ(bodyOf(head), "");
  const std::string headOfNothing = answerTo(port, request("HEAD", "/nothing.js"));
  EXPECT_EQ(statusOf(headOfNothing), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(bodyOf(headOfNothing), "");
}

}  // namespace
}  // namespace tessaly::testing
