/*
 * Turns the bytes at the front of a connection's input into an HttpRequest, and an HttpResponse
 * back into wire text. parseArrived is the entry for input that grows: it remembers in the
 * caller's RequestScan where the line and head end, and hands over to parseRequest once the head
 * is whole or a size limit is passed. parseRequest keeps nothing between calls and starts from the
 * first byte each time. Path and query stay undecoded in the request; formFields splits and
 * decodes such text separately.
 */
#include "server/http_message.h"

#include <algorithm>
#include <cctype>

namespace tessaly::server {

namespace {

using Kind = ParseOutcome::Kind;

ParseOutcome bad(int status) { return {Kind::Bad, status, 0}; }

bool isToken(std::string_view text) {
  if (text.empty()) return false;
  // The cast matters: isalnum is undefined for a negative char, which bytes above 0x7F may be.
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return std::isalnum(b) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" near the end fails the length test and is copied as it is: "%41" gives "A", "%4" stays
// "%4".
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

}  // namespace

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return "";
}

bool HttpRequest::keepsAlive() const {
  const std::string connection = lowerCase(header("connection"));
  // Without the header the value is "", so HTTP/1.1 stays open and HTTP/1.0 closes.
  return http10 ? connection == "keep-alive" : connection != "close";
}

ParseOutcome parseRequest(std::string_view input, const MessageLimits& limits, HttpRequest& out) {
  const std::size_t lineEnd = input.find("\r\n");
  if (lineEnd == std::string_view::npos) {
    return input.size() > limits.requestLineBytes ? bad(414) : ParseOutcome{};
  }
  if (lineEnd > limits.requestLineBytes) return bad(414);
  // The search starts at the line's own CRLF, so a request without header fields is found too,
  // with headEnd equal to lineEnd.
  const std::size_t headEnd = input.find("\r\n\r\n", lineEnd);
  const std::size_t headerBlock = headEnd == std::string_view::npos ? input.size() - lineEnd : headEnd - lineEnd;
  if (headerBlock > limits.headerBytes) return bad(431);
  if (headEnd == std::string_view::npos) return {};

  const std::string_view line = input.substr(0, lineEnd);
  // First and last space: "GET /a b HTTP/1.1" yields the target "/a b", which the character check
  // below refuses.
  const std::size_t s1 = line.find(' '), s2 = line.rfind(' ');
  if (s1 == std::string_view::npos || s1 == s2) return bad(400);
  const std::string_view method = line.substr(0, s1), target = line.substr(s1 + 1, s2 - s1 - 1),
                         version = line.substr(s2 + 1);
  if (!isToken(method) || target.empty() || target[0] != '/') return bad(400);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return bad(version.starts_with("HTTP/") ? 505 : 400);
  for (const char c : target) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return bad(400);
  }

  HttpRequest request;
  request.method = method;
  request.http10 = version == "HTTP/1.0";
  const std::size_t question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string_view::npos) request.query = target.substr(question + 1);

  std::size_t contentLength = 0;
  bool haveLength = false;
  // The bound lets in the last field, whose CRLF begins at headEnd, so the find below always
  // succeeds. With no fields the loop does not run.
  for (std::size_t at = lineEnd + 2; at < headEnd + 2;) {
    const std::size_t end = input.find("\r\n", at);
    const std::string_view field = input.substr(at, end - at);
    at = end + 2;
    const std::size_t colon = field.find(':');
    // The token test also refuses an empty name, a space before the colon and a continuation line
    // that starts with a blank.
    if (colon == std::string_view::npos || !isToken(field.substr(0, colon))) return bad(400);
    const std::string_view value = trimmed(field.substr(colon + 1));
    for (const char c : value) {
      // Fields are split at CRLF pairs only, so a lone CR or LF can still be inside the value.
      if (c == '\0' || c == '\r' || c == '\n') return bad(400);
    }
    std::string name = lowerCase(field.substr(0, colon));
    // The body's end is known from Content-Length alone; a chunked body would be taken for the
    // next request.
    if (name == "transfer-encoding") return bad(501);
    if (name == "content-length") {
      // Digits only and at most 12 of them, so stoull can neither throw nor overflow.
      if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string_view::npos) {
        return bad(400);
      }
      const std::size_t length = std::stoull(std::string(value));
      // A repeated equal length is accepted; two different ones would leave the body's end
      // ambiguous.
      if (haveLength && length != contentLength) return bad(400);
      haveLength = true;
      contentLength = length;
    }
    request.headers.emplace_back(std::move(name), std::string(value));
  }
  // Judged from the head alone, before the body has arrived.
  if (contentLength > limits.bodyBytes) return bad(413);
  const std::size_t bodyStart = headEnd + 4;
  if (input.size() - bodyStart < contentLength) return {};
  request.body = input.substr(bodyStart, contentLength);
  // Assigned only here, so `out` is untouched by an incomplete or bad request.
  out = std::move(request);
  // "GET / HTTP/1.1" with no fields or body has headEnd 14 and consumes 18 bytes; what follows
  // belongs to the next request.
  return {Kind::Complete, 0, bodyStart + contentLength};
}

// The caller counts each read with scan.read() before calling, and needs a fresh scan once the
// consumed bytes are gone, since the offsets count from the start of `input`.
ParseOutcome parseArrived(std::string_view input, const MessageLimits& limits, RequestScan& scan, HttpRequest& out) {
  constexpr auto npos = std::string_view::npos;
  if (scan.headEnd == npos) {
    // Back by three bytes, for an end split between two reads.
    const std::size_t from = scan.searched > 3 ? scan.searched - 3 : 0;
    if (scan.lineEnd == npos) scan.lineEnd = input.find("\r\n", from);
    if (scan.lineEnd != npos) scan.headEnd = input.find("\r\n\r\n", std::max(from, scan.lineEnd));
    scan.searched = input.size();
  }
  ParseOutcome outcome;
  if (scan.lineEnd == npos) {
    if (input.size() > limits.requestLineBytes) return bad(414);
  } else if (scan.headEnd != npos || scan.lineEnd > limits.requestLineBytes ||
             input.size() - scan.lineEnd > limits.headerBytes) {
    // While a body is still arriving, this parses the whole head again on each call.
    outcome = parseRequest(input, limits, out);
  }
  // Tested after parsing, so a request completed by its last read is still served. With the
  // defaults, 1024 bytes allow 8 + 2 = 10 reads, and the eleventh gives 408 if the request is
  // still incomplete.
  if (outcome.kind == Kind::Incomplete && scan.reads > limits.freeReads + scan.bytes / limits.bytesPerRead) {
    return bad(408);
  }
  return outcome;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its name or value. "a=1&&b=x=y&c"
// gives a: "1", b: "x=y" and c: "".
Fields formFields(std::string_view text) {
  Fields fields;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('&', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(from, end - from);
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos) {
        fields.emplace_back(decoded(pair), "");
      } else {
        fields.emplace_back(decoded(pair.substr(0, equals)), decoded(pair.substr(equals + 1)));
      }
    }
    from = end + 1;
  }
  return fields;
}

std::string responseText(const HttpResponse& response, bool keepAlive) {
  std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
  const bool notModified = response.status == 304;
  if (!notModified) {
    text += "Content-Type: " + response.contentType + "\r\n";
    text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  }
  text += "Cache-Control: " + response.cacheControl + "\r\nX-Content-Type-Options: nosniff\r\n";
  for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
  text += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  // For headOnly the length above still counts the body that is left out here.
  if (!notModified && !response.headOnly) text += response.body;
  return text;
}

}  // namespace tessaly::server
