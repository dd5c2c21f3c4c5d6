// The desktop reminder backend: delivery while running, hand-over to the user's scheduler
// behind the running game's lock, cancel, and the pending list a later run takes up. With
// TESSALY_LIVE_NOTIFICATIONS set (tests/process/desktop_notification.sh runs it under a private
// D-Bus session with a notification daemon), a real notification is shown through libnotify.
#include "runtime/services/desktop_notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/loop.h"
#include "support/headless.h"

namespace {

// Kept outside the display because the service takes ownership of the display; the test can then
// still read what was shown.
struct Shown {
  std::vector<std::string> texts;
};

// Reports itself ready and each show as successful, so delivery never fails in these tests. Only
// the text is recorded; the title is dropped.
class RecordingDisplay final : public rt::NotificationDisplay {
 public:
  explicit RecordingDisplay(Shown& shown) : shown_(shown) {}
  bool ready() override { return true; }
  bool show(const std::string&, const std::string& text) override {
    shown_.texts.push_back(text);
    return true;
  }

 private:
  Shown& shown_;
};

// The two lists grow together: argv[i] and input[i] belong to the same command.
struct Calls {
  std::vector<std::vector<std::string>> argv;
  std::vector<std::string> input;
};

// Runs nothing: it notes the command and answers with exit status 0 and a fixed output. The output
// is captured by copy because the runner outlives this call, while calls is held by reference and
// must outlive the runner.
rt::CommandRunner recorder(Calls& calls, std::string output = {}) {
  return [&calls, output](const std::vector<std::string>& argv, const std::string& input) {
    calls.argv.push_back(argv);
    calls.input.push_back(input);
    return rt::CommandResult{0, output};
  };
}

using DesktopNotifications = tessaly::testing::HeadlessTest;

// Two backends made with the same folder stand for two runs of the game, since the folder is what
// they share. Their schedulers also record into the same Calls, so the commands of both runs form
// one sequence.
std::unique_ptr<rt::DesktopNotifications> backend(rt::Loop& loop, Shown& shown, const std::filesystem::path& folder,
                                                  Calls& calls) {
  rt::DesktopNotifications::Parts parts;
  parts.display = std::make_unique<RecordingDisplay>(shown);
  parts.folder = folder;
  parts.findScheduler = [&calls] {
    return std::make_unique<rt::SystemdUserTimers>(recorder(calls), "tessaly-reminder-t");
  };
  return std::make_unique<rt::DesktopNotifications>(loop, std::move(parts));
}

TEST_F(DesktopNotifications, ShowsWhileRunningAndHandsEachReminderToTheScheduler) {
  Shown shown;
  Calls calls;
  auto service = backend(loop(), shown, documents(), calls);
  std::vector<rt::NotificationKind> heard;
  service->setListener([&](const rt::NotificationEvent& e) { heard.push_back(e.kind); });
  ASSERT_TRUE(service->schedule(rt::Reminder{60, "Come Back and Play More Bible Now!"}));
  ASSERT_EQ(calls.argv.size(), 1u);
  // A reference into calls.argv, which another recorded command could invalidate, so it is used
  // before the clock moves on.
  const auto& run = calls.argv[0];
  EXPECT_EQ(run[0], "systemd-run");
  EXPECT_NE(std::find(run.begin(), run.end(), "--on-active=60s"), run.end());
  // What follows the "--" is what the job executes when its time comes. With -n, flock gives up at
  // once if a running game holds the lock, and -E 0 makes that count as success, so the job shows
  // no second notification and does not end as failed.
  const auto command = std::find(run.begin(), run.end(), "--");
  ASSERT_NE(command, run.end());
  const std::vector<std::string> tail(command + 1, run.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"flock", "-n", "-E", "0", (documents() / ".reminders.lock").string(),
                                            "notify-send", "--app-name=Tessaly", "Tessaly",
                                            "Come Back and Play More Bible Now!"}));
  // 59000 ms is still short of the 60 s asked for; the next step reaches 60001 ms. The reminder
  // must then be shown once, be reported to the listener as Local and leave the pending list.
  advance(59000);
  EXPECT_TRUE(shown.texts.empty());
  advance(1001);
  EXPECT_EQ(shown.texts, (std::vector<std::string>{"Come Back and Play More Bible Now!"}));
  EXPECT_EQ(heard, (std::vector<rt::NotificationKind>{rt::NotificationKind::Local}));
  EXPECT_EQ(service->pendingCount(), 0u);
}

TEST_F(DesktopNotifications, ACancelRemovesTheScheduledJobsAndALaterRunTakesUpThePending) {
  Shown shown;
  Calls calls;
  {
    // The inner block ends the first run before the second begins; neither reminder is cancelled
    // on the way, so both are left for the later run.
    auto first = backend(loop(), shown, documents(), calls);
    first->schedule(rt::Reminder{3600, "one"});
    first->schedule(rt::Reminder{7200, "two"});
  }
  auto later = backend(loop(), shown, documents(), calls);
  EXPECT_EQ(later->pendingCount(), 2u) << "the pending list outlives the run";
  later->cancelAll();
  const auto& stop = calls.argv.back();
  EXPECT_EQ(std::vector<std::string>(stop.begin(), stop.begin() + 3),
            (std::vector<std::string>{"systemctl", "--user", "stop"}));
  // Three words of the command, one pattern and two timers make 6. The timers were started by the
  // first run, so the later one must have learnt their names from what was kept.
  EXPECT_EQ(stop.size(), 6u) << "the pattern and both timers";
  EXPECT_EQ(later->pendingCount(), 0u);
  // 8000 s lies past both due times, 3600 s and 7200 s, so a reminder still queued in the loop
  // would show here.
  advance(8000000);
  EXPECT_TRUE(shown.texts.empty());
  // A third run on the same folder finds nothing, so the cancel also emptied the kept list and not
  // just the one in memory.
  EXPECT_EQ(backend(loop(), shown, documents(), calls)->pendingCount(), 0u);
}

TEST(ReminderScheduler, AtJobsQuoteTheCommandAndAreRemovedById) {
  Calls calls;
  // The job number has to be picked out of the second line of this output, after a warning that
  // holds no number.
  rt::AtJobs at(
      recorder(calls, "warning: commands will be executed using /bin/sh\njob 42 at Mon Jan  1 10:00:00 2035\n"));
  const auto now = std::chrono::system_clock::now();
  const auto job = at.add(now + std::chrono::hours(1), now, {"notify-send", "Tessaly", "it's $(rm -rf ~) time"});
  ASSERT_TRUE(job);
  EXPECT_EQ(*job, "42");
  // The command reaches the shell as text on standard input. Inside single quotes $(...) stays
  // plain text; the apostrophe in "it's" closes the quotes, adds an escaped one and opens them
  // again, giving 'it'\''s ...'.
  EXPECT_EQ(calls.input[0], "exec 'notify-send' 'Tessaly' 'it'\\''s $(rm -rf ~) time'\n");
  at.remove({"42"});
  EXPECT_EQ(calls.argv.back(), (std::vector<std::string>{"atrm", "42"}));
}

// Uses the real libnotify display but sets neither a folder nor a scheduler in the parts. The
// loop's clock is moved 1001 ms by hand, just past the reminder's 1 s, so there is no wait.
TEST(DesktopNotificationsLive, AReminderIsShownOnTheSessionBus) {
  if (!std::getenv("TESSALY_LIVE_NOTIFICATIONS")) GTEST_SKIP() << "runs under tests/process/desktop_notification.sh";
  rt::Loop loop;
  rt::DesktopNotifications::Parts parts;
  parts.display = rt::makeLibnotifyDisplay("Tessaly");
  rt::DesktopNotifications service(loop, std::move(parts));
  ASSERT_TRUE(service.available()) << "no notification server answered";
  ASSERT_TRUE(service.schedule(rt::Reminder{1, "Come Back and Play More Bible Now!"}));
  loop.advance(1001);
  EXPECT_EQ(service.pendingCount(), 0u);
}

}  // namespace
