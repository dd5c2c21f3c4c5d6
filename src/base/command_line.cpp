/*
 * Turns the program's arguments into launch options, or into an exit code with text to print.
 * parseCommandLine declares the options, has parseArguments fill the bound variables, checks what
 * the declarations leave open, and only then puts in defaults for what was not given. Headless
 * mode leaves out the player's settings file, config folder and secret service unless they are
 * asked for.
 */
#include "base/command_line.h"

#include <charconv>

#include "base/game_keys.h"
#include "base/program_arguments.h"
#include "base/settings.h"
#include "runtime/platform/program_folder.h"
#include "runtime/platform/xdg_folders.h"

namespace tessaly {

namespace {

// Reads WIDTHxHEIGHT into w and h and says whether it is valid. Both may have been written even
// when the answer is false, so use them only after true.
bool parseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  const char* b = s.data();
  auto r1 = std::from_chars(b, b + x, w);
  auto r2 = std::from_chars(b + x + 1, b + s.size(), h);
  // Each number must fill its whole side of the x: 540x960 passes, 540x960px fails because parsing
  // stops before the end, and 32x960 fails the lower bound of 64.
  return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == b + s.size() && w >= 64 &&
         h >= 64 && w <= 8192 && h <= 8192;
}

// The shipped resources hold settings.json; a folder without it is not a resources folder.
bool holdsResources(const std::filesystem::path& folder) {
  // The error code form answers false for a folder that can't be examined instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "settings.json", ec);
}

}  // namespace

std::filesystem::path defaultDocumentsFolder() {
  const auto home = rt::xdgDataHome();
  // Without a data home the saves go to a folder relative to the working directory.
  return home.empty() ? std::filesystem::path("documents") : home / "tessaly";
}

std::filesystem::path defaultUserSettingsFile() {
  const auto home = rt::xdgConfigHome();
  return home.empty() ? std::filesystem::path() : home / "tessaly" / "settings.json";
}

std::filesystem::path defaultResourcesFolder() {
  const std::filesystem::path programFolder = rt::programFolder();
  // The first candidate with a settings.json wins, so a resources folder beside the program comes
  // before the other one. The fallback below is returned unchecked.
  for (const auto& candidate : {programFolder / "resources", programFolder / program::kDataFolderFromBin}) {
    if (holdsResources(candidate)) return candidate.lexically_normal();
  }
  return std::filesystem::path(program::kInstalledDataFolder);
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  LaunchOptions o;
  // The parser binds these by reference and fills them during parseArguments; one still empty
  // afterwards counts as not given.
  std::string size, documents, resources, userSettings, config;
  CLI::App app{std::string(program::kDisplayName) + ": the Bible word game.", "tessaly"};
  app.get_formatter()->column_width(40);
  addVersionFlag(app);
  app.add_option("--size", size,
                 "Lay the content out for WIDTHxHEIGHT (64 to 8192 each); the window is scaled down to fit the "
                 "display. Default: the portrait shape that fits the display (headless: 540x960)")
      ->type_name("WxH")
      ->check([](const std::string& v) {
        int w = 0, h = 0;
        // An empty string tells CLI11 that the value is accepted; any other text is the error to
        // show.
        return parseSize(v, w, h) ? std::string() : "wants WIDTHxHEIGHT (64..8192), got \"" + v + "\"";
      });
  app.add_option("--documents", documents, "The save folder (default: tessaly under the XDG data home)")
      ->type_name("DIR");
  app.add_option("--resources", resources, "The resources folder (default: beside the program, else the installed one)")
      ->type_name("DIR");
  app.add_option("--settings", userSettings,
                 "The player's settings file over the shipped one (default: tessaly/settings.json under the XDG "
                 "config home; headless: none)")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);  // a file named and not there is a slip, not a wish for none
  app.add_option("--config", config,
                 "The folder of the device secret, apart from the saves (default: tessaly under the XDG config "
                 "home; headless: none, the secret lasts the run)")
      ->type_name("DIR");
  // The check tries each override on a throwaway Settings, so a bad one is refused during parsing;
  // accepted texts are only collected here.
  app.add_option("--set", o.settingOverrides, "Override one setting (--list-settings lists them); may be repeated")
      ->type_name("KEY=VALUE")
      ->check([](const std::string& v) { return Settings{}.takeOverride(v); });
  bool listSettings = false;
  app.add_flag("--list-settings", listSettings, "List every setting with its kind, default and meaning, and exit");
  auto* headless = app.add_flag("--headless", o.runtime.headless,
                                "No window: dummy video, software renderer, virtual clock (needs --script)");
  bool secretService = false;
  app.add_flag("--secret-service", secretService,
               "Headless: keep the device secret in the session's Secret Service, as a windowed run does");
  app.add_option("--script", o.script, "Headless: run this driver script (wait, tap, answer, shot, ...)")
      ->type_name("FILE")
      ->needs(headless);
  app.add_flag("--simulator", o.runtime.simulator, "Behave as the development simulator");
  app.add_flag("--automation", o.automation, "Development: matches play themselves");
  app.add_flag("--test-all-verses", o.testAllVerses, "Development: passages run through without a player");
  app.add_option("--top-inset", o.runtime.topInset, "Pretend a notch this many content units high")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", o.runtime.seed, "A fixed random seed")->type_name("N");
  app.add_option("--device-id", o.runtime.deviceID, "Act as the device with this identifier")->type_name("ID");
  app.add_option("--open", o.open, "Development: open this screen (a registry name) in place of the start-up's screens")
      ->type_name("NAME");
  app.add_option("--golden", o.golden,
                 "Checks: instead of the start, lay out this screen of the golden dumps (splash, match, title, "
                 "progress, message) as a new player's")
      ->type_name("NAME")
      ->needs(headless);
  app.footer(kGameKeysHelp);

  CommandLine result;
  ArgumentsOutcome parsed = parseArguments(app, args);
  // The declarations make --script need --headless but not the reverse, so that is checked by
  // hand. Coming before the settings list, it also ends --headless --list-settings without a
  // script with exit code 2.
  if (!parsed.exitCode && o.runtime.headless && o.script.empty()) {
    parsed = {2, "", "tessaly: --headless needs --script FILE\n\n" + app.help()};
  }
  if (!parsed.exitCode && listSettings) parsed = {0, settingsList(), ""};
  // An exit code means that the run ends here, so the defaults below are not worked out and no
  // options are handed over.
  if (parsed.exitCode) {
    result.exitCode = *parsed.exitCode;
    result.out = std::move(parsed.out);
    result.err = std::move(parsed.err);
    return result;
  }
  o.sizeGiven = !size.empty();
  // The check on --size already passed this text, so the answer can be ignored.
  if (o.sizeGiven) parseSize(size, o.runtime.width, o.runtime.height);
  o.runtime.documents = documents.empty() ? defaultDocumentsFolder() : std::filesystem::path(documents);
  // A headless check with a device of its own must never replace the player's secret.
  if (!config.empty())
    o.runtime.config = config;
  else if (o.runtime.headless)
    o.runtime.config.clear();
  // The session's keyring is the player's: a headless check reaches it only when asked to.
  o.runtime.secretService = !o.runtime.headless || secretService;
  o.runtime.secretSchema = std::string(program::kAppId) + ".DeviceSecret";
  // A folder given by hand is taken as it is, without the settings.json test that the default
  // candidates go through.
  o.runtime.resources = resources.empty() ? defaultResourcesFolder() : std::filesystem::path(resources);
  // A headless check runs the same wherever it runs: the player's file only when asked for.
  if (!userSettings.empty())
    o.userSettings = userSettings;
  else if (!o.runtime.headless)
    o.userSettings = defaultUserSettingsFile();
  o.runtime.windowTitle = std::string(program::kDisplayName);
  // Moved only now, because the parser fills o through references while it runs.
  result.options = std::move(o);
  return result;
}

}  // namespace tessaly
