// tessaly: the game. In a window by default; headless with a driver script for checks.
#include <malloc.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "base/command_line.h"
#include "base/process_flags.h"
#include "base/save_folder.h"
#include "base/settings.h"
#include "flow/golden_screens.h"
#include "flow/open_for_development.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "program_info.h"
#include "runtime/audio/audio.h"
#include "runtime/core/loop.h"
#include "runtime/driver/driver.h"
#include "runtime/platform/folder_lock.h"
#include "runtime/platform/message_box.h"
#include "runtime/platform/xdg_folders.h"
#include "runtime/runtime.h"
#include "screens/splash_screen.h"

namespace {

// Saves of earlier versions move to the new place on the first start that uses it.
void moveEarlierSaves(const std::filesystem::path& documents) {
  const auto dataHome = rt::xdgDataHome();
  if (dataHome.empty() || documents != tessaly::defaultDocumentsFolder()) return;
  const auto move = tessaly::moveEarlierSaveFolder(tessaly::earlierSaveFolder(dataHome), documents);
  if (move.moved) std::cerr << "tessaly: your saved games moved to " << documents.string() << "\n";
  if (!move.problem.empty()) std::cerr << "tessaly: " << move.problem << "\n";
}

// Before the game's window exists: the terminal hears it, and a windowed start (from a menu,
// with no terminal to read) shows it in a message box as well.
void tellBeforeStart(bool windowed, const std::string& forTerminal, const std::string& forBox) {
  std::cerr << forTerminal;
  if (windowed) rt::showMessageBox(std::string(tessaly::program::kDisplayName), forBox);
}

// Another copy started on these saves leaves a request for this one to come to the front.
void comeForwardWhenAsked(rt::Runtime& runtime, const rt::FolderLock& lock) {
  constexpr rt::Millis kLookEvery = 250;
  runtime.loop().addFrameHook([&runtime, &lock, lastLook = -kLookEvery]() mutable {
    if (runtime.loop().now() - lastLook < kLookEvery) return;
    lastLook = runtime.loop().now();
    if (lock.comeForwardAsked()) runtime.raiseWindow();
  });
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tessaly;
  // Textures of a software GL and decoded pictures are big blocks: mapped each on its own, what
  // a screen lets go of goes back to the system. Left to itself, glibc raises this threshold
  // after the first big block freed and keeps every later one in the heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  std::cout << line.out;
  std::cerr << line.err;
  if (!line.options) return line.exitCode;
  LaunchOptions options = *line.options;
  const bool windowed = !options.runtime.headless;
  resetProcess();
  // The game runs only on settings it understands: a misspelt name is not left to be ignored.
  const auto problems = settings().load(options.runtime.resources, options.userSettings, options.settingOverrides);
  if (!problems.empty()) {
    std::string terminal, box = "The settings cannot be used:\n";
    for (const auto& problem : problems) {
      terminal += "tessaly: settings: " + problem + "\n";
      box += "\n" + problem;
    }
    tellBeforeStart(windowed, terminal, box);
    return 2;
  }
  std::ifstream script;
  if (!windowed) {
    script.open(options.script);
    if (!script) {
      std::cerr << "tessaly: cannot read the script " << options.script << "\n";
      return 2;
    }
  } else {
    moveEarlierSaves(options.runtime.documents);
    options.runtime.fitDisplay = !options.sizeGiven;
    options.runtime.windowIcon = "images/appicon.png";
    options.runtime.firstPictures = {kTurningBackgroundPicture};
  }
  // Held until the program ends: a second copy on the same saves would overwrite this one's.
  // On the heap for the same reason as the runtime below.
  const auto heldLock = std::make_unique<const rt::FolderLock>(options.runtime.documents);
  const rt::FolderLock& lock = *heldLock;
  if (lock.state() == rt::FolderLock::State::HeldElsewhere) {
    if (windowed) lock.askHolderToComeForward();
    tellBeforeStart(windowed,
                    "tessaly: the game is already running on the saves in " + options.runtime.documents.string() +
                        "; this copy leaves them alone\n",
                    std::string(program::kDisplayName) + " is already running.");
    return 1;
  }
  if (lock.state() == rt::FolderLock::State::Unavailable) {
    std::cerr << "tessaly: " << lock.problem() << "; nothing keeps a second copy off these saves\n";
  }

  try {
    // On the heap: in the browser runWindowed() hands the runtime to the page's frames and
    // does not return to this stack.
    const auto owned = std::make_unique<rt::Runtime>(options.runtime);
    rt::Runtime& runtime = *owned;
    if (!options.runtime.headless && runtime.audio().nullDevice()) {
      std::cerr << "tessaly: no sound device was found, so the game plays without sound\n";
    }
    processFlags.simulator = options.runtime.simulator;
    processFlags.automationMode = options.automation;
    processFlags.testAllVerses = options.testAllVerses;
    if (options.golden.empty()) {
      entry();
    } else if (!openGoldenScreen(options.golden)) {
      std::cerr << "tessaly: --golden: no golden screen called \"" << options.golden << "\"\n";
      return 2;
    }
    std::string error;
    if (!options.open.empty() && !openScreenForDevelopment(options.open, error)) {
      std::cerr << "tessaly: " << error << "\n";
      return 2;
    }
    if (windowed) {
      comeForwardWhenAsked(runtime, lock);
      return runtime.runWindowed();
    }

    rt::Driver driver(runtime);
    const std::string failure = driver.runScript(script);
    if (!failure.empty()) {
      std::cerr << "tessaly: " << options.script << ": " << failure << "\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "tessaly: " << e.what() << "\n";
    return 1;
  }
}
