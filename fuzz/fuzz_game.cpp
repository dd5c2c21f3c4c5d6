/*
 * Gives the fuzz targets one private folder tree and one headless runtime, both made at first use
 * and held in function-local statics. freshGame resets the process state and empties both folders
 * for each input, so a target calls it before it writes a document. The document helpers and the
 * kept-aside check then work in that same documents folder. A failed check ends in fail, which
 * prints the reason and aborts.
 */
#include "fuzz_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/process_flags.h"
#include "flow/process_reset.h"
#include "runtime/core/files.h"
#include "runtime/http/fake_http.h"
#include "state/progress_list.h"
#include "state/saved_files.h"

namespace tessaly::fuzz {
namespace {

struct Folders {
  std::filesystem::path root, documents, config;
  Folders() {
    // Every save is flushed to the disk; in memory that costs nothing, and the runs are many.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tessaly-fuzz-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in place, so pattern holds the real path only
    // after this call.
    if (!::mkdtemp(pattern.data())) fail("cannot make a folder for the fuzzer");
    root = pattern;
    documents = root / "documents";
    config = root / "config";
    std::filesystem::create_directories(documents);
    std::filesystem::create_directories(config);
  }
  ~Folders() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// freshGame calls this before it registers its exit handler. Exit work runs in reverse order, so
// the handler destroys the runtime while these folders still exist.
Folders& folders() {
  static Folders made;
  return made;
}

std::unique_ptr<rt::Runtime>& runtime() {
  static std::unique_ptr<rt::Runtime> held;
  return held;
}

// Removes the contents but not the folder, whose path a runtime kept over several inputs still
// uses.
void emptyFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
}

}  // namespace

rt::Runtime& freshGame(bool newRuntime) {
  resetProcess();
  processFlags.simulator = false;
  emptyFolder(folders().documents);
  emptyFolder(folders().config);
  if (newRuntime || !runtime()) {
    // Destroyed before its successor is built: the assignment alone would build the new one first,
    // leaving two runtimes on the same folders for a moment.
    runtime().reset();
    runtime() = std::make_unique<rt::Runtime>(rt::RuntimeOptions{.headless = true,
                                                                 .width = 64,
                                                                 .height = 64,
                                                                 .resources = folders().root / "no-resources",
                                                                 .documents = folders().documents,
                                                                 .config = folders().config,
                                                                 .seed = 1,
                                                                 .deviceID = "fuzz-device"});
    runtime()->setHttp(std::make_unique<rt::FakeHttp>(runtime()->loop()));
    // The runtime goes before the folders it uses, and before the statics of the game.
    static const bool registered = [] { return std::atexit([] { runtime().reset(); }) == 0; }();
    (void)registered;
  }
  return *runtime();
}

const std::filesystem::path& documents() { return folders().documents; }

void writeDocument(std::string_view name, std::string_view bytes) {
  if (!rt::writeWholeFileAtomic(documents() / name, std::string(bytes)).empty()) fail("cannot write a document");
}

std::string readDocument(std::string_view name) { return rt::readWholeFile(documents() / name).value_or(""); }

std::vector<std::string> documentsStartingWith(std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(documents())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool keptAsideWith(std::string_view name, std::string_view bytes) {
  // The added dot keeps the document itself out: for game.json, a name such as game.json.x is
  // compared and game.json is not.
  for (const std::string& kept : documentsStartingWith(std::string(name) + ".")) {
    if (!kept.ends_with(".tmp") && readDocument(kept) == bytes) return true;
  }
  return false;
}

bool countersAgreeWithList() {
  BookCounters fromList;
  // Counted into a separate object, so that the check does not repair the C it is judging.
  fromList.recount(P);
  return C.exists() && *C.values() == *fromList.values();
}

void fail(std::string_view why) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(why.size()), why.data());
  std::abort();
}

}  // namespace tessaly::fuzz
