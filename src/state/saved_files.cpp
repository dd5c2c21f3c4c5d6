#include "state/saved_files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "base/variables.h"
#include "runtime/runtime.h"
#include "state/file_ops.h"
#include "state/gamer_fields.h"
#include "state/kept_aside.h"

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

// Keeps the file aside and says so; false when it could not be moved.
bool keepBadFile(const char* name, const std::string& problem, std::string_view outcome,
                 std::string_view reason = "corrupt") {
  const auto kept = keepAside(name, reason);
  if (!kept) {
    zprint('h', name, " ", problem, "; it could not be kept aside and is left as it is");
    return false;
  }
  zprint('h', name, " ", problem, "; kept aside as ", *kept, "; ", outcome);
  return true;
}

std::string dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Every quoted verse text of a damaged file, in order. Quotes are paired from the left; a pair
// that is not a verse text moves the pairing on by one quote, so one stray quote costs little.
std::vector<std::string> salvageVerseTexts(const std::string& text) {
  std::vector<std::string> found;
  std::size_t open = text.find('"');
  while (open != std::string::npos) {
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string_view inside(text.data() + open + 1, close - open - 1);
    if (parseVerseText(inside)) {
      found.emplace_back(inside);
      open = text.find('"', close + 1);
    } else {
      open = close;
    }
  }
  return found;
}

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

void setCounters(const std::array<int, kBooks>& counts) {
  for (int b = 1; b <= kBooks; ++b) C.set(b, counts[static_cast<std::size_t>(b - 1)]);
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
  if (file.state == SavedText::State::Missing) {
    saveGame();
    return;
  }
  const nlohmann::json parsed = parsedOf(file);
  if (parsed.is_object()) {
    G = gamerRecordFromJson(parsed);
    return;
  }
  if (keepBadFile(kGameFile, problemOf(file, parsed, "an object"), "the record starts from its defaults")) {
    saveGame();
  }
}

bool saveGame() {
  const std::string contents = dump(gamerRecordToJson(G));
  const auto path = rt::app().files().pathFor(kGameFile, rt::Folder::Documents);
  if (path && alreadySaved(*path, contents)) return true;
  return saveFile({.filename = kGameFile, .contents = contents});
}

void loadProgress() {
  const SavedText progress = readSaved(kProgressFile);
  const SavedText counters = readSaved(kCountersFile);
  const nlohmann::json countersJson = parsedOf(counters);

  if (progress.state == SavedText::State::Missing) {
    // Counts without their list are still the player's; they are not overwritten unseen.
    if (counters.state != SavedText::State::Missing && !allZero(countersJson)) {
      keepBadFile(kCountersFile, "has no progress list beside it", "the counters start at 0", "orphan");
    }
    P.clear();
    reset66bookCountersinC();
    saveProgress();
    return;
  }

  bool repaired = false;
  const nlohmann::json progressJson = parsedOf(progress);
  ProgressRead read = readProgress(progressJson, progress.text);
  P.clear();
  for (const std::string& entry : read.entries) {
    if (!P.add(entry)) ++read.dropped;
  }
  if (!read.list || read.dropped > 0) {
    const std::string problem = read.list ? "holds " + std::to_string(read.dropped) + " bad or repeated entries"
                                          : problemOf(progress, progressJson, "a list");
    repaired = keepBadFile(kProgressFile, problem, std::to_string(P.size()) + " verses recovered");
  }

  if (counters.state == SavedText::State::Missing) {
    reset66bookCountersinC();  // not recounted: a missing file means no counts
  } else if (const auto counts = readCounters(countersJson)) {
    setCounters(*counts);
    // The list is the truth: a start that ended between the two saves, or a list whose save
    // failed, leaves counters that disagree with it.
    BookCounters fromList;
    fromList.recount(P);
    if (*fromList.values() != *counts) {
      C.recount(P);
      keepBadFile(kCountersFile, "disagrees with the progress list",
                  "recounted from the list: " + std::to_string(C.total()) + " verses", "recounted");
      repaired = true;
    }
    V.countedVerses = C.total();
    zprint('h', "V.countedVerses:", V.countedVerses);
  } else {
    C.recount(P);
    V.countedVerses = C.total();
    repaired |= keepBadFile(kCountersFile, problemOf(counters, countersJson, "66 whole numbers"),
                            "recounted from the progress list: " + std::to_string(V.countedVerses) + " verses");
  }

  if (repaired) saveProgress();
}

bool saveProgress() {
  if (!C.exists()) C.zero();
  // Every entry of P is a verse text (digits and colons), so no character needs escaping.
  std::string list = "[";
  for (const std::string& entry : P) {
    if (list.size() > 1) list += ',';
    list += '"';
    list += entry;
    list += '"';
  }
  list += ']';
  // The counters follow the list: written after a failed list they would count verses the
  // saved list does not hold.
  if (!saveFile({.filename = kProgressFile, .contents = list})) return false;
  return saveFile({.filename = kCountersFile, .contents = dump(*C.values())});
}

void reset66bookCountersinC() {
  C.zero();
  V.countedVerses = 0;
}

void resetSavedState() {
  G = GamerRecord{};
  P.clear();
  C.forget();
}

}  // namespace tessaly
