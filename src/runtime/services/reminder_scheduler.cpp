/*
 * Hands reminders to the user's own scheduler by running its command-line tools. The factory picks
 * systemd timers first, then at, and returns null if neither responds. Each add turns a due time
 * into what its tool accepts, and returns a handle that the same class's remove understands.
 */
#include "runtime/services/reminder_scheduler.h"

#include <ctime>
#include <regex>

namespace rt {

namespace {

long long secondsBetween(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
  // Fractions are dropped and the result is at least 1: 2.9 seconds gives 2, and a due time
  // already past gives 1, so the timer still fires.
  return s < 1 ? 1 : s;
}

}  // namespace

std::optional<std::string> SystemdUserTimers::add(std::chrono::system_clock::time_point due,
                                                  std::chrono::system_clock::time_point now,
                                                  const std::vector<std::string>& command) {
  // The clock's seconds keep names from different runs apart, and the counter separates reminders
  // added within one second: prefix "p" at 1000 gives "p-1000-1", then "p-1000-2".
  const std::string unit =
      prefix_ + "-" + std::to_string(std::chrono::system_clock::to_time_t(now)) + "-" + std::to_string(++next_);
  std::vector<std::string> argv{"systemd-run",
                                "--user",
                                "--quiet",
                                "--collect",
                                "--unit=" + unit,
                                "--on-active=" + std::to_string(secondsBetween(now, due)) + "s",
                                "--timer-property=AccuracySec=1s",
                                "--description=Tessaly reminder",
                                "--"};
  argv.insert(argv.end(), command.begin(), command.end());
  if (run_(argv, {}).exitCode != 0) return std::nullopt;
  return unit;
}

void SystemdUserTimers::remove(const std::vector<std::string>& handles) {
  // The pattern also takes timers whose handles were lost with an earlier run's state.
  std::vector<std::string> argv{"systemctl", "--user", "stop", prefix_ + "-*.timer"};
  // Handles are unit names without a suffix, so ".timer" is added to stop the timer itself.
  for (const auto& unit : handles) argv.push_back(unit + ".timer");
  run_(argv, {});
}

std::optional<std::string> AtJobs::add(std::chrono::system_clock::time_point due,
                                       std::chrono::system_clock::time_point now,
                                       const std::vector<std::string>& command) {
  // An overdue reminder is moved to the present, so at is never given a past time.
  if (due < now) due = now;
  const std::time_t at = std::chrono::system_clock::to_time_t(due);
  std::tm local{};
  // at reads its -t stamp as local time, in the form 202501020304.05.
  localtime_r(&at, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M.%S", &local);
  // The job is passed as shell text; exec lets the command replace the shell that at starts.
  const CommandResult result = run_({"at", "-M", "-t", stamp}, "exec " + shellQuoted(command) + "\n");
  if (result.exitCode != 0) return std::nullopt;
  std::smatch job;
  if (!std::regex_search(result.output, job, std::regex(R"(job (\d+))"))) return std::nullopt;
  // Only the digits are kept, since atrm takes job numbers: "job 12 at ..." gives "12".
  return job[1].str();
}

void AtJobs::remove(const std::vector<std::string>& handles) {
  if (handles.empty()) return;
  std::vector<std::string> argv{"atrm"};
  argv.insert(argv.end(), handles.begin(), handles.end());
  run_(argv, {});
}

std::string shellQuoted(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& word : words) {
    if (!line.empty()) line += ' ';
    line += '\'';
    // A quote cannot be escaped inside single quotes, so it closes the string, adds an escaped
    // quote and reopens: a'b becomes 'a'\''b'.
    for (char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

std::unique_ptr<ReminderScheduler> findReminderScheduler(const CommandRunner& run, const std::string& unitPrefix) {
  // Finding the programs is not enough: systemctl must also reach a running user manager, or the
  // choice falls through to at.
  if (!findOnPath("systemd-run").empty() && !findOnPath("systemctl").empty() &&
      run({"systemctl", "--user", "show-environment"}, {}).exitCode == 0) {
    return std::make_unique<SystemdUserTimers>(run, unitPrefix);
  }
  if (!findOnPath("at").empty() && !findOnPath("atq").empty() && run({"atq"}, {}).exitCode == 0) {
    return std::make_unique<AtJobs>(run);
  }
  return nullptr;
}

}  // namespace rt
