#pragma once
// The built web page, served from one folder (the web root) beside the game's endpoints, so the
// page and the statements share one origin. Only GET and HEAD; a path names a file under the
// root or nothing: its segments are percent-decoded one by one, and a segment that is empty
// (inside the path), "." or "..", starts with a dot, or decodes to a "/", a NUL or another
// control byte names nothing, nor does a file whose real path (symbolic links followed) lies
// outside the root. A folder's address ending in "/" names its index.html.
//
// Every answer is cross-origin isolated (COOP same-origin, COEP require-corp), so the page may
// use threads. A precompressed sibling (FILE.br, FILE.gz) goes instead of the file when the
// client takes that encoding. Names with a content hash in them ("app.3f9a2b1c.js") are cached
// for good; everything else, index.html, the service worker and the manifest among them, is
// asked again each time and answered 304 while its ETag still matches.
#include <filesystem>
#include <optional>
#include <string_view>

#include "server/http_message.h"

namespace tessaly::server {

// The file under `root` (a real path, as std::filesystem::canonical gives) that `requestPath`
// names, or none.
std::optional<std::filesystem::path> fileUnderRoot(const std::filesystem::path& root, std::string_view requestPath);

// "text/javascript", "application/wasm", … by the file's extension.
std::string_view mediaTypeOf(const std::filesystem::path& file);

// Whether a request's Accept-Encoding allows `coding`: named with a weight above 0, or
// "*" so and the coding not named at all.
bool acceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

class StaticFiles {
 public:
  // `root` must be a folder; false when it is not (with `error`).
  bool open(const std::filesystem::path& root, std::string& error);
  // A GET or HEAD of the request's path: the file, 304, 404 or (another method) 405.
  HttpResponse answer(const HttpRequest& request) const;

 private:
  std::filesystem::path root_;
};

}  // namespace tessaly::server
