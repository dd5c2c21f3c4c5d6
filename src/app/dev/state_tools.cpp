// Developer tools of the saved state.
#include <iostream>

#include "app/dev/dev_commands.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/saved_files.h"
#include "state/test_progress.h"

namespace tessaly::dev {
namespace {

// Writes the progress of a player who has completed books 1 to 20 into a documents folder.
int testProgress(const Folders& folders) {
  const auto runtime = openRuntime(folders);
  saveTestProgress();
  if (P.empty()) {
    std::cerr << "tessaly-dev test-progress: the verses table is not available\n";
    return 1;
  }
  if (!saveProgress()) {
    std::cerr << "tessaly-dev test-progress: cannot write the progress files\n";
    return 1;
  }
  std::cout << recordsState.countedVerses << " verses of books 1 to 20 written to "
            << runtime->files().documents().string() << "\n";
  return 0;
}

Run defineTestProgress(CLI::App& command) {
  auto folders = std::make_shared<Folders>();
  addFolderOptions(command, *folders, true);
  return [folders] { return testProgress(*folders); };
}

const Registrar registrar({"test-progress", "Write the progress of a player who has completed books 1 to 20",
                           defineTestProgress});

}  // namespace
}  // namespace tessaly::dev
