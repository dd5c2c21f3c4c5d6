// The page's side of the browser backends (fetch_http.cpp, web_secret_store.cpp,
// web_notifications.cpp, durable_storage_web.cpp, run_windowed_web.cpp), linked in with
// --js-library. Answers go back through the functions the C++ side exports.
mergeInto(LibraryManager.library, {
  // Starts fetch(); the outcome comes back through tessaly_fetch_finished. A request that
  // follows no redirect is sent with redirect: 'manual', so the browser hands back an opaque
  // answer instead of following. The body is read as it arrives and the request is aborted as
  // soon as it passes the limit.
  tessaly_fetch_start: function (id, url, method, headers, body, bodyLength, followRedirects, maxBytes, timeoutMs) {
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    const init = {
      method: UTF8ToString(method),
      headers: JSON.parse(UTF8ToString(headers)),
      redirect: followRedirects ? 'follow' : 'manual',
      signal: controller.signal,
      cache: 'no-store',
      credentials: 'same-origin',
    };
    if (body) {
      init.body = HEAPU8.slice(body, body + bodyLength);
      init.headers['Content-Type'] = 'application/x-www-form-urlencoded';
    }
    const target = UTF8ToString(url);
    const finish = (status, bytes, error, finalUrl) => {
      clearTimeout(timer);
      const size = bytes ? bytes.length : 0;
      const data = _malloc(size + 1);
      if (bytes) HEAPU8.set(bytes, data);
      const errorText = allocateUTF8(error);
      const urlText = allocateUTF8(finalUrl);
      _tessaly_fetch_finished(id, status, data, size, errorText, urlText);
      _free(data);
      _free(errorText);
      _free(urlText);
    };
    (async () => {
      try {
        const response = await fetch(target, init);
        if (response.type === 'opaqueredirect') return finish(0, null, 'the answer is a redirect', '');
        const chunks = [];
        let total = 0;
        if (response.body) {
          const reader = response.body.getReader();
          for (;;) {
            const part = await reader.read();
            if (part.done) break;
            total += part.value.length;
            if (total > maxBytes) {
              controller.abort();
              return finish(0, null, 'answer larger than ' + maxBytes + ' bytes', '');
            }
            chunks.push(part.value);
          }
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
        finish(response.status, bytes, '', response.redirected ? response.url : '');
      } catch (e) {
        finish(0, null, timedOut ? 'no answer within ' + timeoutMs + ' ms' : 'cannot reach the server', '');
      }
    })();
  },

  tessaly_browser_online: function () { return navigator.onLine ? 1 : 0; },

  // The parts as curl gives them: the scheme without its colon, the host as requested (IPv6
  // in brackets), user and password decoded.
  tessaly_parse_url: function (url, parts) {
    let parsed;
    try {
      parsed = new URL(UTF8ToString(url));
    } catch (e) {
      return 0;
    }
    const values = [parsed.protocol.replace(/:$/, ''), parsed.hostname,
      decodeURIComponent(parsed.username), decodeURIComponent(parsed.password)];
    values.forEach((value, i) => { HEAPU32[(parts >> 2) + i] = allocateUTF8(value); });
    return 1;
  },

  // -1: the storage cannot be used (blocked, or a private window without it); 0: nothing
  // kept; 1: found, the secret copied to *found (the caller frees it).
  tessaly_secret_lookup: function (key, found) {
    try {
      const value = window.localStorage.getItem(UTF8ToString(key));
      if (value === null) return 0;
      HEAPU32[found >> 2] = allocateUTF8(value);
      return 1;
    } catch (e) {
      return -1;
    }
  },

  // 1 once the storage holds the secret.
  tessaly_secret_store: function (key, value) {
    try {
      const k = UTF8ToString(key), v = UTF8ToString(value);
      window.localStorage.setItem(k, v);
      return window.localStorage.getItem(k) === v ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  tessaly_notifications_allowed: function () {
    return typeof Notification !== 'undefined' && Notification.permission === 'granted' ? 1 : 0;
  },

  // Asks once; the answer is read again by the next call of tessaly_notifications_allowed.
  tessaly_notifications_ask: function () {
    if (typeof Notification === 'undefined' || Notification.permission !== 'default') return;
    try {
      Notification.requestPermission();
    } catch (e) {
    }
  },

  tessaly_notification_at: function (id, afterMs, title, text) {
    const heading = UTF8ToString(title), body = UTF8ToString(text);
    Module.tessalyReminders = Module.tessalyReminders || new Map();
    Module.tessalyReminders.set(id, setTimeout(() => {
      Module.tessalyReminders.delete(id);
      try {
        new Notification(heading, { body: body, icon: 'icons/icon-192.png' });
      } catch (e) {
      }
      _tessaly_notification_shown(id);
    }, afterMs));
  },

  tessaly_notifications_cancel: function () {
    if (!Module.tessalyReminders) return;
    for (const timer of Module.tessalyReminders.values()) clearTimeout(timer);
    Module.tessalyReminders.clear();
  },

  // The page's shell keeps the copy in IndexedDB (packaging/web/shell.html).
  tessaly_persist_writes: function () {
    if (Module.tessalyPersist) Module.tessalyPersist();
  },

  // 1 once the page has unpacked the Bible texts, which come after the first frame.
  tessaly_play_texts_ready: function () {
    return Module.tessalyTextsReady ? 1 : 0;
  },

  // SDL2's own JavaScript (its audio) calls these without declaring them; they come in here.
  tessaly_first_frame_shown__deps: ['$autoResumeAudioContext', '$dynCall'],
  tessaly_first_frame_shown: function () {
    if (Module.tessalyFirstFrame) Module.tessalyFirstFrame();
  },
});
