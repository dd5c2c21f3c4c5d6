#include "state/saved_files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "runtime/runtime.h"
#include "state/file_ops.h"
#include "state/gamer_fields.h"
#include "state/kept_aside.h"
#include "state/records_state.h"

namespace tessaly {
namespace {

// A counter above this cannot be true in any translation: it is more verses than a book with
// the largest possible chapter and verse numbers could have.
constexpr long long kMaxCounter = static_cast<long long>(kMaxChapterOrVerse) * kMaxChapterOrVerse;

struct SavedText {
  enum class State { Missing, Unreadable, Read } state = State::Missing;
  std::string text;
};

SavedText readSaved(const char* name) {
  const auto path = rt::app().files().pathFor(name, rt::Folder::Documents);
  std::error_code ec;
  if (!path || !std::filesystem::exists(std::filesystem::symlink_status(*path, ec))) return {};
  auto text = std::filesystem::is_regular_file(*path, ec) ? rt::readWholeFile(*path) : std::nullopt;
  if (!text) return {SavedText::State::Unreadable, {}};
  return {SavedText::State::Read, std::move(*text)};
}

// The file's JSON; null when it was not read, discarded when it is not JSON.
nlohmann::json parsedOf(const SavedText& file) {
  if (file.state != SavedText::State::Read) return nullptr;
  return parseBoundedJson(file.text);
}

// Why a file that exists is not what it should hold.
std::string problemOf(const SavedText& file, const nlohmann::json& parsed, const char* expected) {
  if (file.state == SavedText::State::Unreadable) return "cannot be read";
  if (file.text.find_first_not_of(" \t\r\n") == std::string::npos) return "is empty";
  if (parsed.is_discarded()) return "is not valid JSON";
  return std::string("is not ") + expected;
}

// Writes the repair of a file that is not what it should hold and keeps the bad one aside, once
// the repair is on disk; false when it could not be written, and the bad file stays for the next
// start to find again.
bool writeRepaired(const char* name, const std::string& contents, const std::string& problem, std::string_view outcome,
                   std::string_view reason = "corrupt") {
  const auto kept = replaceKeepingAside(name, reason, contents);
  if (!kept) {
    zprint('h', name, " ", problem, "; its repair could not be written and it is left as it is");
    return false;
  }
  zprint('h', name, " ", problem, "; kept aside as ", *kept, "; ", outcome);
  return true;
}

std::string dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

struct ProgressRead {
  std::vector<std::string> entries;
  std::size_t dropped = 0;  // bad entries and repeats of a valid list
  bool list = false;        // the file was a JSON list
};

ProgressRead readProgress(const nlohmann::json& parsed, const std::string& text) {
  ProgressRead read;
  read.list = parsed.is_array();
  if (!read.list) {
    read.entries = salvageVerseTexts(text);
    return read;
  }
  read.entries.reserve(parsed.size());
  for (const auto& entry : parsed) {
    if (entry.is_string()) {
      read.entries.push_back(entry.get<std::string>());
    } else {
      ++read.dropped;
    }
  }
  return read;
}

std::optional<std::array<int, kBooks>> readCounters(const nlohmann::json& parsed) {
  if (!parsed.is_array() || parsed.size() != kBooks) return std::nullopt;
  std::array<int, kBooks> counts{};
  for (int b = 0; b < kBooks; ++b) {
    const auto& n = parsed[static_cast<std::size_t>(b)];
    if (!n.is_number()) return std::nullopt;
    const double value = n.get<double>();
    if (value < 0 || value > kMaxCounter || value != static_cast<double>(static_cast<long long>(value))) {
      return std::nullopt;
    }
    counts[static_cast<std::size_t>(b)] = static_cast<int>(value);
  }
  return counts;
}

bool allZero(const nlohmann::json& parsed) {
  const auto counts = readCounters(parsed);
  return counts && std::all_of(counts->begin(), counts->end(), [](int n) { return n == 0; });
}

// The match saves G at several steps of a passage, a third of the time unchanged: the file
// already holds those very bytes (written and flushed by the save before), and writing them
// again would change nothing.
bool alreadySaved(const std::filesystem::path& path, const std::string& contents) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return false;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size != contents.size()) return false;
  const auto text = rt::readWholeFile(path);
  return text && *text == contents;
}

}  // namespace

void removeLeftoverSaves() {
  for (const char* name : {kGameFile, kProgressFile, kCountersFile}) {
    const auto path = rt::app().files().pathFor(std::string(name) + ".tmp", rt::Folder::Documents);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(std::filesystem::symlink_status(*path, ec))) {
      std::filesystem::remove(*path, ec);
      zprint('h', "removed ", name, ".tmp left by a save that did not finish");
    }
  }
}

void loadGame() {
  removeLeftoverSaves();
  const SavedText file = readSaved(kGameFile);
  // A new player's record is written by the next save, once its unset fields are filled: the
  // start makes that save only after the splash is on the screen.
  if (file.state == SavedText::State::Missing) return;
  const nlohmann::json parsed = parsedOf(file);
  if (parsed.is_object()) {
    G = gamerRecordFromJson(parsed);
    return;
  }
  writeRepaired(kGameFile, dump(gamerRecordToJson(G)), problemOf(file, parsed, "an object"),
                "the record starts from its defaults");
}

bool saveGame() {
  const std::string contents = dump(gamerRecordToJson(G));
  const auto path = rt::app().files().pathFor(kGameFile, rt::Folder::Documents);
  if (path && alreadySaved(*path, contents)) return true;
  return saveFile({.filename = kGameFile, .contents = contents});
}

namespace {

std::string progressText() {
  // Every entry of P is a verse text (digits and colons), so no character needs escaping.
  std::string list = "[";
  for (const std::string& entry : P) {
    if (list.size() > 1) list += ',';
    list += '"';
    list += entry;
    list += '"';
  }
  list += ']';
  return list;
}

std::string countersText() {
  if (!C.exists()) C.zero();
  return dump(*C.values());
}

// What the start must write of counters.json once the list is safe.
struct CountersRepair {
  enum class Kind { None, Write, Replace } kind = Kind::None;
  std::string problem;
  std::string reason;
};

}  // namespace

void loadProgress() {
  const SavedText progress = readSaved(kProgressFile);
  const SavedText counters = readSaved(kCountersFile);
  const nlohmann::json countersJson = parsedOf(counters);

  if (progress.state == SavedText::State::Missing) {
    P.clear();
    reset66bookCountersinC();
    // Counts without their list are still the player's; they are not overwritten unseen.
    if (counters.state != SavedText::State::Missing && !allZero(countersJson)) {
      if (saveFile({.filename = kProgressFile, .contents = progressText()})) {
        writeRepaired(kCountersFile, countersText(), "has no progress list beside it", "the counters start at 0",
                      "orphan");
      }
      return;
    }
    saveProgress();
    return;
  }

  const nlohmann::json progressJson = parsedOf(progress);
  ProgressRead read = readProgress(progressJson, progress.text);
  P.clear();
  for (const std::string& entry : read.entries) {
    if (!P.add(entry)) ++read.dropped;
  }
  std::optional<std::string> progressProblem;
  if (!read.list || read.dropped > 0) {
    progressProblem = read.list ? "holds " + std::to_string(read.dropped) + " bad or repeated entries"
                                : problemOf(progress, progressJson, "a list");
  }

  // The list is the truth: counters that are missing (a save that found the disk full), that
  // cannot be read, or that disagree with it (a start that ended between the two saves, or a
  // list whose save failed) are counted again from it.
  CountersRepair repair;
  const auto counts = readCounters(countersJson);
  C.recount(P);
  if (counters.state == SavedText::State::Missing) {
    repair.kind = CountersRepair::Kind::Write;
  } else if (!counts) {
    repair = {CountersRepair::Kind::Replace, problemOf(counters, countersJson, "66 whole numbers"), "corrupt"};
  } else if (*C.values() != *counts) {
    repair = {CountersRepair::Kind::Replace, "disagrees with the progress list", "recounted"};
  }
  recordsState.countedVerses = C.total();
  zprint('h', "V.countedVerses:", recordsState.countedVerses);

  // The counters follow the list: written after a failed list they would count verses the saved
  // list does not hold.
  if (progressProblem &&
      !writeRepaired(kProgressFile, progressText(), *progressProblem, std::to_string(P.size()) + " verses recovered")) {
    return;
  }
  const std::string outcome =
      "recounted from the progress list: " + std::to_string(recordsState.countedVerses) + " verses";
  if (repair.kind == CountersRepair::Kind::Write) {
    if (saveFile({.filename = kCountersFile, .contents = countersText()})) zprint('h', kCountersFile, " ", outcome);
  } else if (repair.kind == CountersRepair::Kind::Replace) {
    writeRepaired(kCountersFile, countersText(), repair.problem, outcome, repair.reason);
  }
}

bool saveProgress() {
  const std::string counts = countersText();
  // The counters follow the list: written after a failed list they would count verses the
  // saved list does not hold.
  if (!saveFile({.filename = kProgressFile, .contents = progressText()})) return false;
  return saveFile({.filename = kCountersFile, .contents = counts});
}

void reset66bookCountersinC() {
  C.zero();
  recordsState.countedVerses = 0;
}

void resetSavedState() {
  G = GamerRecord{};
  P.clear();
  C.forget();
}

}  // namespace tessaly
