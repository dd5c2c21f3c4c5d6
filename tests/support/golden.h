#pragma once
// Golden files: text the game produces, compared with a copy kept in tests/goldens/. After an
// intended change, scripts/update-goldens rewrites the copies (TESSALY_UPDATE_GOLDENS=1).
#include <string>

namespace tessaly::testing {

// Compares `actual` with tests/goldens/`name`. On a difference the test fails with the lines
// that differ, and the actual text is written to goldens/`name` in the build folder.
void expectGolden(const std::string& name, const std::string& actual);

}  // namespace tessaly::testing
