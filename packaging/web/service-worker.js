// Keeps the game's files, so that once loaded it starts and plays offline. The list and the
// version are filled in by the build (finish.sh); a new build is a new cache, and the old one
// goes once the new one is complete. The game's requests to its server are never answered
// from here: offline they fail, and the game keeps its reports waiting as on the desktop.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const late = @LATE@;
const cacheName = 'tessaly-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(files);
    // The music is kept too, but a missing track does not stop the game from installing.
    await Promise.all(late.map((name) => cache.add(name).catch(() => {})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('tessaly-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const page = name === '' ? 'index.html' : name;
  if (page === null || (!files.includes(page) && !late.includes(page))) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(page);
    if (kept) return kept;
    const answer = await fetch(event.request);
    if (answer.ok) cache.put(page, answer.clone());
    return answer;
  })());
});
