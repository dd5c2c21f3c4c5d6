#pragma once
// HTTP/1.1 requests as the server reads them off a connection, and the answers it writes. The
// reader takes what has arrived so far and says whether a whole request is there, within the
// limits: a request line longer than its limit is 414, a header block longer than its limit
// 431, a body longer than its limit 413, and anything malformed 400. Bodies come only with a
// Content-Length; chunked bodies are not taken (501). A request read off a connection piece by
// piece may also run out of reads (408): see MessageLimits.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly::server {

struct MessageLimits {
  std::size_t requestLineBytes = 8192;
  std::size_t headerBytes = 16384;
  std::size_t bodyBytes = 65536;
  // A request still incomplete may have taken `freeReads` reads, and one more for each
  // `bytesPerRead` bytes it brought. Every read costs a thread that reads many connections, so
  // a client that sends a few bytes at a time is refused (408) after a few reads, however long
  // its time limit; an honest one sends a request in one or two packets, and a large body in
  // full ones.
  std::size_t freeReads = 8;
  std::size_t bytesPerRead = 512;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method, path, query;
  bool http10 = false;
  Fields headers;  // names in lower case
  std::string body;
  std::string peer;  // the connection's address, filled by the front

  // The value of the first header of that name (lower case), or "".
  std::string header(std::string_view name) const;
  // Whether the connection may serve another request after this one.
  bool keepsAlive() const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;
  std::string cacheControl = "no-store";
  Fields headers;         // more header fields, as they go on the wire
  bool headOnly = false;  // the answer to HEAD: the body's length, without the body
};

struct ParseOutcome {
  enum class Kind { Incomplete, Complete, Bad } kind = Kind::Incomplete;
  int status = 0;            // Bad: the answer's status
  std::size_t consumed = 0;  // Complete: the request's bytes, from the start of `input`
};

ParseOutcome parseRequest(std::string_view input, const MessageLimits& limits, HttpRequest& out);

// What is known of the request at the front of a connection's input, kept between its reads
// so that each read searches only the bytes it brought. A fresh one for each request.
struct RequestScan {
  std::size_t lineEnd = std::string_view::npos, headEnd = std::string_view::npos;
  std::size_t searched = 0;          // bytes of the input already searched for both
  std::size_t reads = 0, bytes = 0;  // what this request has taken so far

  void read(std::size_t arrived) {
    ++reads;
    bytes += arrived;
  }
};

// parseRequest's outcome for input that grows read by read (`scan` counts the reads), at the
// cost of the new bytes only while the head is incomplete; and 408 for an incomplete request
// that has used up its reads.
ParseOutcome parseArrived(std::string_view input, const MessageLimits& limits, RequestScan& scan, HttpRequest& out);

// The pairs of a query or a form body: "+" is a space, %XX a byte (a "%" without two
// hexadecimal digits stays as it is).
Fields formFields(std::string_view text);

std::string lowerCase(std::string_view text);

// The whole answer as it goes on the wire. A 304 has neither a body nor its length.
std::string responseText(const HttpResponse& response, bool keepAlive);

}  // namespace tessaly::server
