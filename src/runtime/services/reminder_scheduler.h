#pragma once
// The user's own scheduler, which delivers reminders that fall due while the game is closed:
// systemd's per-user timers where a user manager runs, otherwise `at` where its daemon
// answers. Each reminder becomes one job that runs a fixed command (the desktop backend's
// notify-send behind a lock the running game holds, so that a reminder is shown once whether
// the game is running or not). A cancel removes the jobs by the handles `add` returned.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/services/command_runner.h"

namespace rt {

class ReminderScheduler {
 public:
  virtual ~ReminderScheduler() = default;
  virtual std::string name() const = 0;
  // Hands over a job running `command` at `due`; its handle, or nothing when refused.
  virtual std::optional<std::string> add(std::chrono::system_clock::time_point due,
                                         std::chrono::system_clock::time_point now,
                                         const std::vector<std::string>& command) = 0;
  virtual void remove(const std::vector<std::string>& handles) = 0;
};

// Transient user timers (`systemd-run --user --on-active=…`), one unit per reminder, named
// `<prefix>-<number>`; removed with `systemctl --user stop`. Transient units last until the
// user's session manager stops (a reboot or the last logout).
class SystemdUserTimers final : public ReminderScheduler {
 public:
  SystemdUserTimers(CommandRunner run, std::string unitPrefix) : run_(std::move(run)), prefix_(std::move(unitPrefix)) {}
  std::string name() const override { return "systemd --user timers"; }
  std::optional<std::string> add(std::chrono::system_clock::time_point due, std::chrono::system_clock::time_point now,
                                 const std::vector<std::string>& command) override;
  void remove(const std::vector<std::string>& handles) override;

 private:
  CommandRunner run_;
  std::string prefix_;
  int next_ = 0;
};

// `at` jobs (kept by atd across reboots); removed with `atrm`.
class AtJobs final : public ReminderScheduler {
 public:
  explicit AtJobs(CommandRunner run) : run_(std::move(run)) {}
  std::string name() const override { return "at"; }
  std::optional<std::string> add(std::chrono::system_clock::time_point due, std::chrono::system_clock::time_point now,
                                 const std::vector<std::string>& command) override;
  void remove(const std::vector<std::string>& handles) override;

 private:
  CommandRunner run_;
};

// A command as one line of POSIX shell, each word single-quoted (at reads its job as shell).
std::string shellQuoted(const std::vector<std::string>& words);

// The scheduler this user has, or null when there is none; `unitPrefix` names systemd units.
std::unique_ptr<ReminderScheduler> findReminderScheduler(const CommandRunner& run, const std::string& unitPrefix);

}  // namespace rt
