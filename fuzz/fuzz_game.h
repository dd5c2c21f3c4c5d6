#pragma once
// What the game's fuzz targets share: a headless runtime over documents and config folders of
// their own (removed when the fuzzer ends), the process reset before every input as a fresh
// process would find it, and the checks a target makes of what must hold.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"
#include "state/book_counters.h"

namespace tessaly::fuzz {

// The process reset, the saved state emptied and the documents folder emptied. A new runtime
// (and with it a scripted HTTP transport and an empty loop) when `newRuntime` or at the first
// call; otherwise the one of the last input.
rt::Runtime& freshGame(bool newRuntime = false);

const std::filesystem::path& documents();
void writeDocument(std::string_view name, std::string_view bytes);
std::string readDocument(std::string_view name);
// The names of the documents folder that start with `prefix`, sorted.
std::vector<std::string> documentsStartingWith(std::string_view prefix);
// Whether a copy of `name` kept aside holds exactly `bytes`.
bool keptAsideWith(std::string_view name, std::string_view bytes);

// Whether C holds what the progress list P counts.
bool countersAgreeWithList();

// Ends the run as a crash with `why`: libFuzzer keeps the input that led to it.
[[noreturn]] void fail(std::string_view why);

}  // namespace tessaly::fuzz
