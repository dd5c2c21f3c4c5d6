// Developer tools of the match.
#include <iostream>
#include <string>

#include "app/dev/dev_commands.h"
#include "match/autoplay.h"
#include "runtime/http/fake_http.h"
#include "runtime/runtime.h"
#include "state/gamer_fields.h"
#include "state/saved_files.h"

namespace tessaly::dev {
namespace {

// Plays passages in automation mode on the virtual clock and prints the counters.
int autoplayCommand(int passages, unsigned long long seed, const Folders& folders) {
  const auto runtime = openRuntime(folders);
  runtime->random().seed(seed);
  // A development run asks no server: requests are kept unanswered, as on a device offline.
  auto offline = std::make_unique<rt::FakeHttp>(runtime->loop());
  offline->online = false;
  runtime->setHttp(std::move(offline));
  loadGame();
  setUnsetGamerVariables();
  loadProgress();
  const AutoplayResult result = autoplay(passages);
  saveGame();
  std::cout << "seed: " << seed << "\n" << describe(result);
  return result.stuck ? 1 : 0;
}

Run defineAutoplay(CLI::App& command) {
  struct Options {
    int passages = 0;
    unsigned long long seed = 1;
    Folders folders;
  };
  auto o = std::make_shared<Options>();
  command.add_option("--passages", o->passages, "How many passages to play")->required()->type_name("N");
  command.add_option("--seed", o->seed, "The random seed")->type_name("S")->capture_default_str();
  addFolderOptions(command, o->folders, true);
  return [o] { return autoplayCommand(o->passages, o->seed, o->folders); };
}

const Registrar registrar({"autoplay", "Play passages by themselves and print the counters", defineAutoplay});

}  // namespace
}  // namespace tessaly::dev
