#pragma once
// The statements the game sent through a scripted transport, read back from the requests.
#include <string>
#include <vector>

#include "runtime/http/fake_http.h"

namespace tessaly::testing {

// The `q` value of every request, decoded, in the order sent.
std::vector<std::string> sentStatements(const rt::FakeHttp& http);
// The first sent statement that contains `part`, or "".
std::string sentStatementWith(const rt::FakeHttp& http, const std::string& part);

}  // namespace tessaly::testing
