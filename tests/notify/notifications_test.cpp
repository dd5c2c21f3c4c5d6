// The reminder series, the registration question, the title screen's rescheduling (also in
// the run that asked), the cancel on resume, and the events that arrive.
#include "notify/notifications.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "base/process_flags.h"
#include "economy/daily_lives.h"
#include "flow/startup.h"
#include "notify/reminder_series.h"
#include "runtime/services/notifications.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"

namespace {

using tessaly::G;
using tessaly::processFlags;

// Reminder delays are in seconds, while advance() takes milliseconds.
constexpr double kHour = 3600, kDay = 86400;

// Runs the reminder code against a fake service whose pending list can be read. Tests visit the
// title screen, let time pass and then look at that list, the alert on show and the saved record.
// Scheduling happens some time after a visit, so the list must not be read for a new series
// straight away.
class Notifications : public tessaly::testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    tessaly::setUnsetGamerVariables();
    auto fake = std::make_unique<rt::FakeNotifications>(loop());
    // The app takes ownership on the next line; this plain pointer is kept to inspect the fake and
    // holds as long as the app keeps the service. The fake goes in before initNotifications, so
    // the game is set up with it in place.
    service = fake.get();
    app().setNotifications(std::move(fake));
    tessaly::initNotifications(tessaly::addLivesEveryDayIfZero);
    G.DB_id = "17";
  }
  // What the title screen does about reminders each time it is built.
  void visitTitleScreen() {
    // The order counts: the free lives take down the pending series first, then the title screen
    // asks its question or schedules a new one. The other way round, the new series could be lost.
    tessaly::addLivesEveryDayIfZero();
    tessaly::notificationsOnTitleScreen();
  }
  void sayYes() {
    // The question comes up within a second of the visit; the wait after the answer leaves time
    // for the series to be scheduled.
    advance(1000);
    ASSERT_EQ(app().native().topAlertTitle(), "Notifications");
    ASSERT_EQ(driver().answer("Yes"), "");
    advance(3100);
  }
  rt::FakeNotifications* service = nullptr;
};

TEST(ReminderSeries, FifteenDelaysAndTextsFromTheMomentOfScheduling) {
  // Each delay is the table's days plus one hour: the first is 3600 seconds, the second 90000, the
  // last 303 days and an hour, 26182800. The first wording is used once, then the other three take
  // turns.
  const std::array<int, 15> days{0, 1, 3, 9, 18, 31, 47, 67, 90, 117, 147, 181, 218, 259, 303};
  const std::array<int, 15> texts{0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2};
  const std::array<const char*, 4> wording{"Come Back and Play More Bible Now!",
                                           "Come Bible Tessaly and Feed Your Soul!",
                                           "Worth Your Time! Play Bible Tessaly Again", "Tessaly in the Bible Now!"};
  const auto series = tessaly::reminderSeries();
  ASSERT_EQ(series.size(), 15u);
  for (std::size_t i = 0; i < series.size(); ++i) {
    EXPECT_EQ(series[i].afterSeconds, days[i] * kDay + kHour) << i + 1;
    EXPECT_EQ(series[i].text, wording[static_cast<std::size_t>(texts[i])]) << i + 1;
  }
}

TEST_F(Notifications, YesRegistersAndSchedulesOneSeriesWithTheTablesDelays) {
  // An id of "0" holds the question back however long the screen stays up. Once the id is set the
  // question appears without another visit, so the title screen must keep checking.
  G.DB_id = "0";
  visitTitleScreen();
  advance(5000);
  EXPECT_FALSE(app().native().alertShowing()) << "waits for the server record";
  G.DB_id = "17";
  advance(1000);
  sayYes();
  EXPECT_EQ(G.notificationsAccepted.text(), "yes");
  EXPECT_EQ(service->registrations, 1);
  const auto series = tessaly::reminderSeries();
  // Compares with reminderSeries() itself, whose values have their own test; here it matters that
  // the whole series reaches the service once and in order.
  ASSERT_EQ(service->pending.size(), series.size());
  for (std::size_t i = 0; i < series.size(); ++i) {
    EXPECT_EQ(service->pending[i].reminder.afterSeconds, series[i].afterSeconds);
    EXPECT_EQ(service->pending[i].reminder.text, series[i].text);
    EXPECT_EQ(service->pending[i].reminder.badge, 1);
    EXPECT_EQ(service->pending[i].reminder.sound, "sounds/m1001_64.mp3");
  }
  // The saved record keeps the id of the first reminder, standing for the whole series.
  EXPECT_EQ(G.localNotifications.text(), service->pending.front().id);
}

TEST_F(Notifications, ALaterTitleScreenInTheRunThatAskedSchedulesTheSeriesAgain) {
  visitTitleScreen();
  sayYes();
  ASSERT_EQ(service->pending.size(), 15u);
  const double first = service->pending.front().scheduledAt;
  // Ten minutes, so the new series has a clearly later scheduling time than the old one.
  advance(600000);
  visitTitleScreen();
  EXPECT_TRUE(service->pending.empty()) << "the free lives take the old series down";
  // The accepted answer is enough to schedule again; no second question is needed in the same run.
  advance(1000);
  ASSERT_EQ(service->pending.size(), 15u) << "exactly one series pending";
  EXPECT_GT(service->pending.front().scheduledAt, first);
  EXPECT_EQ(G.localNotifications.text(), service->pending.front().id);
  EXPECT_FALSE(app().native().alertShowing()) << "asked once per run";
}

TEST_F(Notifications, LaterLeavesTheQuestionForTheNextRun) {
  visitTitleScreen();
  advance(1000);
  ASSERT_EQ(driver().answer("Later"), "");
  advance(4000);
  EXPECT_EQ(G.notificationsAccepted.text(), "no");
  EXPECT_TRUE(service->pending.empty());
  // The second visit neither asks nor schedules: the question has been used up for this run, and
  // the answer was not "yes".
  visitTitleScreen();
  advance(2000);
  EXPECT_FALSE(app().native().alertShowing());
  EXPECT_TRUE(service->pending.empty());
  // Clearing the flag stands in for a restart, as it lives in the process and not in the saved
  // record. The saved "no" does not keep the question from coming back.
  processFlags.askForNotificationsOnlyOncePerSession = false;  // the next run
  visitTitleScreen();
  advance(1000);
  EXPECT_EQ(app().native().topAlertTitle(), "Notifications");
}

TEST_F(Notifications, EveryTitleScreenOfALaterRunReplacesThePendingSeries) {
  G.notificationsAccepted = "yes";
  for (int visit = 0; visit < 3; ++visit) {
    visitTitleScreen();
    advance(1500);
    // A visit that added to the pending series without removing it would give 30 on the second
    // pass.
    ASSERT_EQ(service->pending.size(), 15u) << visit;
  }
  // With "yes" already saved the question is never put, so its flag stays unset.
  EXPECT_FALSE(processFlags.askForNotificationsOnlyOncePerSession);
}

TEST_F(Notifications, AResumeCancelsThePendingSeries) {
  G.notificationsAccepted = "yes";
  visitTitleScreen();
  advance(1500);
  ASSERT_EQ(service->pending.size(), 15u);
  // The pair is sent as the system would send it, a suspend and then its resume. The cancel must
  // clear the saved id too, or the record would name a reminder that no longer exists.
  tessaly::onSystemEvent(rt::SystemEvent{rt::SystemEventType::Suspend});
  tessaly::onSystemEvent(rt::SystemEvent{rt::SystemEventType::Resume});
  EXPECT_TRUE(service->pending.empty());
  EXPECT_EQ(G.localNotifications.text(), "none");
}

TEST_F(Notifications, AKnownTokenIsKeptAndAReminderClearsTheBadge) {
  service->token = "token-abc";
  visitTitleScreen();
  sayYes();
  EXPECT_EQ(G.notificationsToken.text(), "token-abc");
  EXPECT_EQ(service->registrations, 0) << "no registration when the token is known";

  service->token = "later-token";
  // The event carries no token; the game reads it from the service when the event arrives.
  service->arrive(rt::NotificationEvent{rt::NotificationKind::Registration, 0, {}});
  EXPECT_EQ(G.notificationsToken.text(), "later-token");
  // The service's "unknown" must not overwrite a token that was already saved.
  service->token = "unknown";
  service->arrive(rt::NotificationEvent{rt::NotificationKind::Registration, 0, {}});
  EXPECT_EQ(G.notificationsToken.text(), "later-token");

  G.notificationsAccepted = "yes";
  tessaly::setLocalNotificationForLivesRegenerate();
  advance(1500);
  app().device().setBadge(1);
  // Delivers one reminder of the series; the badge is cleared and the reminders still waiting are
  // taken down with it.
  ASSERT_TRUE(service->deliverNext());
  EXPECT_EQ(app().device().badge(), 0);
  EXPECT_TRUE(service->pending.empty()) << "an arriving reminder starts the series afresh";
}

TEST_F(Notifications, ADeviceThatCannotDeliverKeepsNoSeries) {
  service->deliverable = false;
  G.notificationsAccepted = "yes";
  visitTitleScreen();
  advance(1500);
  EXPECT_TRUE(service->pending.empty());
  // Both forms mean that no series is recorded: the field was never set, or it was set to "none".
  EXPECT_TRUE(G.localNotifications.absent() || G.localNotifications == "none");
}

}  // namespace
