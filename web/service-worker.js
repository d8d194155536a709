// SPDX-License-Identifier: GPL-3.0-or-later
// The served page offline: its own files, kept at installation in a cache
// named after the version, answered from there first; the caches of other
// versions go when this one takes over. Nothing else is fetched.
"use strict";

const kCache = "lignomat-@PROJECT_VERSION@";
const kFiles = [@LIGNOMAT_OFFLINE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((kept) => kept || fetch(event.request)));
});
