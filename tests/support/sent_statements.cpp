/*
 * Recovers the statements from the requests a fake transport recorded, by cutting out the q field
 * and undoing its form encoding. Requests without that field are skipped.
 */
#include "support/sent_statements.h"

#include <cstdlib>

namespace tessaly::testing {

namespace {

std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must be there, as in "%41" for "A"; a percent sign too near the end is
    // copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> sentStatements(const rt::FakeHttp& http) {
  std::vector<std::string> out;
  for (const auto& request : http.requests()) {
    // A long statement goes in the body of a POST, a short one in the address.
    const std::string& fields = request.formBody ? *request.formBody : request.url;
    const auto q = fields.find("q=");
    if (q == std::string::npos) continue;
    const auto end = fields.find('&', q);
    // In "q=ab&x=1" q is 0 and end is 4, so two characters are taken. Cutting comes before
    // decoding, so an encoded "%26" inside a statement does not end it.
    out.push_back(percentDecoded(fields.substr(q + 2, end == std::string::npos ? std::string::npos : end - q - 2)));
  }
  return out;
}

std::string sentStatementWith(const rt::FakeHttp& http, const std::string& part) {
  for (const auto& statement : sentStatements(http)) {
    if (statement.find(part) != std::string::npos) return statement;
  }
  return {};
}

}  // namespace tessaly::testing
