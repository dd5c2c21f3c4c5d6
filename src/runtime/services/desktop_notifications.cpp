/*
 * Keeps pending reminders in a list backed by loop timers, a JSON file and jobs of the user's
 * scheduler. Scheduling adds the job first, then arms the timer and saves, so the file also
 * records the job's name. Delivery and cancelling take entries out of the list and save again. At
 * construction the lock is tried before the saved list is loaded and its timers are armed. With an
 * empty folder there is neither lock nor file, and the list lives in memory only.
 */
#include "runtime/services/desktop_notifications.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "runtime/core/files.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

using WallClock = std::chrono::system_clock;

long long epochSeconds(WallClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

DesktopNotifications::DesktopNotifications(Loop& loop, Parts parts) : loop_(loop), parts_(std::move(parts)) {
  if (!parts_.folder.empty()) {
    // Held for the whole run: the scheduled commands show nothing while it is taken.
    lockFd_ = ::open((parts_.folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB lets a second running game carry on without the lock instead of blocking here.
    if (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(lockFd_);
      lockFd_ = -1;
    }
  }
  load();
}

DesktopNotifications::~DesktopNotifications() {
  // The timers' callbacks hold this object, so they are cancelled before it goes; the saved list
  // stays for the next run.
  for (auto& p : pending_) loop_.cancel(p.timer);
  if (lockFd_ >= 0) ::close(lockFd_);
}

bool DesktopNotifications::available() {
  // The first answer is kept for the whole run, even when it is false.
  if (!ready_) ready_ = parts_.display && parts_.display->ready();
  return *ready_;
}

ReminderScheduler* DesktopNotifications::scheduler() {
  if (!schedulerLooked_) {
    // Set before the search, so finding no scheduler is remembered and not tried again.
    schedulerLooked_ = true;
    if (parts_.findScheduler) scheduler_ = parts_.findScheduler();
  }
  return scheduler_.get();
}

void DesktopNotifications::registerForPush() {
  loop_.after(0, [this] { emit(NotificationEvent{NotificationKind::Registration, 0, {}}); });
}

// With -n, flock gives up at once when the lock is taken, and -E 0 makes that count as success for
// whoever runs the command.
std::vector<std::string> DesktopNotifications::deliverCommand(const std::string& text) const {
  return {
      "flock",      "-n", "-E", "0", (parts_.folder / kLockFile).string(), "notify-send", "--app-name=" + parts_.title,
      parts_.title, text};
}

std::optional<std::string> DesktopNotifications::schedule(const Reminder& reminder) {
  if (!available()) return std::nullopt;
  const auto now = loop_.wallClock();
  Pending p;
  // The counter restarts at 1 in each run, so the time in front tells runs apart: 1700000000-1,
  // then 1700000000-2.
  p.id = std::to_string(epochSeconds(now)) + "-" + std::to_string(nextId_++);
  p.text = reminder.text;
  p.due = now + std::chrono::milliseconds(static_cast<long long>(reminder.afterSeconds * 1000));
  if (auto* jobs = scheduler()) {
    // When no job can be added, job stays empty and the reminder depends on the timer alone.
    if (auto job = jobs->add(p.due, now, deliverCommand(p.text))) p.job = *job;
  }
  arm(p);
  pending_.push_back(p);
  save();
  return p.id;
}

void DesktopNotifications::arm(Pending& p) {
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(p.due - loop_.wallClock()).count();
  // The callback looks the reminder up by id because entries move as the vector changes. A due
  // time already past gives a wait of 0.
  p.timer = loop_.after(static_cast<Millis>(std::max<long long>(wait, 0)), [this, id = p.id] { deliver(id); });
}

void DesktopNotifications::deliver(const std::string& id) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
  if (it == pending_.end()) return;
  const std::string text = it->text;
  // The entry is removed and saved before anything is shown or emitted, so a listener that
  // schedules or cancels finds the list already settled.
  pending_.erase(it);
  save();
  if (parts_.display) parts_.display->show(parts_.title, text);
  emit(NotificationEvent{NotificationKind::Local, 1, text});
}

void DesktopNotifications::cancelAll() {
  std::vector<std::string> jobs;
  for (auto& p : pending_) {
    loop_.cancel(p.timer);
    if (!p.job.empty()) jobs.push_back(p.job);
  }
  pending_.clear();
  if (!jobs.empty()) {
    if (auto* scheduled = scheduler()) scheduled->remove(jobs);
  }
  save();
}

void DesktopNotifications::load() {
  if (parts_.folder.empty()) return;
  const auto text = readWholeFile(parts_.folder / kPendingFile);
  if (!text) return;
  // With exceptions off, malformed text yields a discarded value, which is not an array, so the
  // list starts empty.
  const auto list = nlohmann::json::parse(*text, nullptr, false);
  if (!list.is_array()) return;
  const auto now = loop_.wallClock();
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.value("due", nlohmann::json()).is_number_integer()) continue;
    Pending p;
    p.id = entry.value("id", "");
    p.text = entry.value("text", "");
    p.job = entry.value("job", "");
    p.due = WallClock::time_point(std::chrono::seconds(entry["due"].get<long long>()));
    if (p.id.empty() || p.due <= now) continue;  // shown by the scheduler while the game was closed
    arm(p);
    pending_.push_back(p);
  }
}

// Due times are stored in whole seconds: one at 100.7 s is read back as 100 s.
void DesktopNotifications::save() const {
  if (parts_.folder.empty()) return;
  auto list = nlohmann::json::array();
  for (const auto& p : pending_)
    list.push_back({{"id", p.id}, {"text", p.text}, {"job", p.job}, {"due", epochSeconds(p.due)}});
  writeWholeFileAtomic(parts_.folder / kPendingFile, list.dump(1));
}

std::unique_ptr<Notifications> makeDesktopNotifications(const RuntimeOptions& options, Loop& loop) {
  DesktopNotifications::Parts parts;
  // Headless runs keep the default parts: no display makes the backend unavailable, and no folder
  // means no lock or file.
  if (!options.headless) {
    parts.display = makeLibnotifyDisplay(options.windowTitle);
    parts.folder = options.documents;
    // Units are named after the documents folder, so two installations never cancel each other's.
    const auto key = std::hash<std::string>{}(options.documents.string()) & 0xffffffffu;
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "tessaly-reminder-%08zx", static_cast<std::size_t>(key));
    parts.findScheduler = [unitPrefix = std::string(prefix)] { return findReminderScheduler(runCommand, unitPrefix); };
  }
  return std::make_unique<DesktopNotifications>(loop, std::move(parts));
}

}  // namespace rt
