#pragma once
// The page's functions the browser backends call (web/library.js), and the ones they export
// for the page's answers.
extern "C" {

// HTTP (fetch_http.cpp): the answer comes back through tessaly_fetch_finished.
void tessaly_fetch_start(int id, const char* url, const char* method, const char* headersJson, const char* body,
                         int bodyLength, int followRedirects, double maxBytes, double timeoutMs);
void tessaly_fetch_finished(int id, int status, const char* data, int size, const char* error, const char* finalUrl);
int tessaly_browser_online();
// The browser's URL parser: 1 with scheme, host, user and password copied to parts[0..3]
// (the caller frees them), 0 when `url` is no absolute address.
int tessaly_parse_url(const char* url, char** parts);

// The device secret (web_secret_store.cpp).
int tessaly_secret_lookup(const char* key, char** found);
int tessaly_secret_store(const char* key, const char* value);

// Reminders (web_notifications.cpp): a reminder shown is told through tessaly_notification_shown.
int tessaly_notifications_allowed();
void tessaly_notifications_ask();
void tessaly_notification_at(int id, double afterMs, const char* title, const char* text);
void tessaly_notifications_cancel();
void tessaly_notification_shown(int id);

// The saves' copy in IndexedDB (durable_storage_web.cpp), the first frame and whether the
// texts the play reads have arrived (run_windowed_web.cpp).
void tessaly_persist_writes();
void tessaly_first_frame_shown();
int tessaly_play_texts_ready();

// What the checks read of the screen (page_checks.cpp).
const char* tessaly_display_dump();
}
