/*
 * Sets up push registration and keeps a series of local reminders pending. The title screen starts
 * a one-second poll that ends in notifications_init once the player's server record is known. From
 * there, Android registers at once, while other devices get a question first. Both lead to
 * scheduleSeries through delayed steps. Answers and tokens are saved in G, while the poll's timer
 * and the reminder callback sit in notifyState. Platform events come back through
 * notificationListener, which stores a late token, clears the badge or runs the callback.
 */
#include "notify/notifications.h"

#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "notify/notify_state.h"
#include "notify/reminder_series.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/pending_reminders.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

rt::Notifications& service() { return rt::app().notifications(); }

// No token, an empty one and the literal text "unknown" all count as not having a token.
bool knownToken(const std::optional<std::string>& token) { return token && !token->empty() && *token != "unknown"; }

void clearBadge() {
  auto& device = rt::app().device();
  if (device.badge() > 0) device.setBadge(0);
}

// The id may be held as text or as a number, so both "0" and 0.0 count as no record yet, as do an
// absent and an empty id.
bool serverRecordKnown() {
  return !G.DB_id.absent() && !G.DB_id.text().empty() && !(G.DB_id == "0") && !(G.DB_id == 0.0);
}

void scheduleSeries() {
  if (processFlags.simulator) return;
  // The earlier series has to go first, or its remaining reminders would arrive alongside the new
  // ones.
  if (reminderSeriesRecorded()) {
    service().cancelAll();
    G.localNotifications = "none";
  }
  bool first = true;
  // Delays count from this call: the first reminder is due after 3600 s, the second after 3600 +
  // 86400 = 90000 s. Just the first one's id is kept in G.
  for (const SeriesReminder& entry : reminderSeries()) {
    const auto id = service().schedule(rt::Reminder{entry.afterSeconds, entry.text, 1, kReminderSound});
    if (first && id) G.localNotifications = *id;
    first = false;
  }
  zprint('e', "reminder series scheduled, first id ", G.localNotifications.text());
  saveGame();
}

void registrationStep() {
  const auto token = service().deviceToken();
  if (knownToken(token)) {
    G.notificationsAccepted = "yes";
    G.notificationsToken = *token;
    saveGame();
    return;
  }
  // The token may come later, with the Registration event in notificationListener, so "yes" is
  // saved here without one.
  service().registerForPush();
  G.notificationsAccepted = "yes";
  saveGame();
  go2(Step{2000, "setLocalNotificationForLivesRegenerate", setLocalNotificationForLivesRegenerate});
}

void installListener() {
  service().setListener([](const rt::NotificationEvent& event) { notificationListener(event); });
}

void waitForServerRecordThenInit() {
  // Cancelling first keeps a single wait running when the title screen is built again during the
  // poll.
  rt::app().loop().cancel(notifyState.notificationWaitTimer);
  if (processFlags.askForNotificationsOnlyOncePerSession) return;
  if (serverRecordKnown()) {
    notifications_init();
    return;
  }
  notifyState.notificationWaitTimer = rt::app().loop().after(1000, waitForServerRecordThenInit);
}

}  // namespace

void initNotifications(std::function<void()> onReminderArrived) {
  notifyState.onReminderArrived = std::move(onReminderArrived);
  installListener();
}

void notifications_init() {
  installListener();
  if (!(G.notificationsAccepted == "yes") && !processFlags.askForNotificationsOnlyOncePerSession) {
    // Set before the player answers, so that a further call in this run neither asks again nor
    // restarts the poll.
    processFlags.askForNotificationsOnlyOncePerSession = true;
    if (effectsState.isAndroid == 1) {
      registrationStep();
      go2(Step{2000, "setLocalNotificationForLivesRegenerate", setLocalNotificationForLivesRegenerate});
    } else if (!processFlags.simulator) {
      go2(Step{1000, "askForNotifications", [] {
                 showAlert("Notifications", "Keep up with Fun Happenings?", {"Yes", "Later"},
                           [](const rt::AlertAnswer& answer) {
                             if (answer.index == 1) registrationStep();
                           });
               }});
    }
    return;
  }
  if (G.notificationsAccepted == "yes") setLocalNotificationForLivesRegenerate();
}

void setLocalNotificationForLivesRegenerate() {
  // Android needs no "yes" for local reminders; elsewhere nothing is scheduled without it.
  if (effectsState.isAndroid != 1 && !(G.notificationsAccepted == "yes")) return;
  if (effectsState.isAndroid != 1) clearBadge();
  go2(Step{effectsState.isAndroid == 1 ? 1.0 : 1000.0, "scheduleReminderSeries", scheduleSeries});
}

void notificationListener(const rt::NotificationEvent& event) {
  zprint('e', "notificationListener kind:", static_cast<int>(event.kind), " badge:", event.badge);
  switch (event.kind) {
    case rt::NotificationKind::Registration: {
      const auto token = service().deviceToken();
      zprint('e', "push registration finished, token ", token ? *token : "(none)");
      // An unusable token leaves the one stored earlier untouched.
      if (knownToken(token)) {
        G.notificationsToken = *token;
        saveGame();
      }
      break;
    }
    case rt::NotificationKind::Remote:
      if (event.badge > 0) clearBadge();
      break;
    case rt::NotificationKind::Local:
      if (onlineState.isIOS == 1) clearBadge();
      if (notifyState.onReminderArrived) notifyState.onReminderArrived();
      break;
  }
}

// Turns the launch notification into an ordinary event, so both take the same path. A kind other
// than "remote" counts as a local reminder and runs onReminderArrived if initNotifications has set
// it.
void notificationListener(const rt::LaunchNotification& launched) {
  rt::NotificationEvent event;
  event.kind = launched.kind == "remote" ? rt::NotificationKind::Remote : rt::NotificationKind::Local;
  event.badge = launched.badge;
  event.text = launched.text;
  notificationListener(event);
}

void notificationsOnTitleScreen() {
  if (processFlags.simulator) return;
  if (!processFlags.askForNotificationsOnlyOncePerSession) {
    waitForServerRecordThenInit();
    return;
  }
  // The question was handled in this run and the title screen's free lives have just taken the
  // series down: a player who said yes gets it again from now.
  if (G.notificationsAccepted == "yes" || effectsState.isAndroid == 1) setLocalNotificationForLivesRegenerate();
}

}  // namespace tessaly
