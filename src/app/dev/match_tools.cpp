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
int autoplayCommand(const Args& args) {
  const auto count = option(args, "--passages");
  if (!count || !option(args, "--documents")) {
    std::cerr << "usage: tessaly-dev autoplay --passages N --documents DIR [--seed S]\n";
    return 2;
  }
  int passages = 0;
  unsigned long long seed = 1;
  try {
    passages = std::stoi(*count);
    if (auto s = option(args, "--seed")) seed = std::stoull(*s);
  } catch (const std::exception&) {
    std::cerr << "tessaly-dev autoplay: --passages and --seed take whole numbers\n";
    return 2;
  }
  const auto runtime = openRuntime(args);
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

const Registrar registrar({"autoplay", "autoplay --passages N --documents DIR [--seed S]", autoplayCommand});

}  // namespace
}  // namespace tessaly::dev
