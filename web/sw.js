// Stack Parade's service worker: the whole site is cached on the first visit and served from the
// cache afterwards, so the game starts offline. The cache is named after the site's contents
// (web/make-site fills VERSION and FILES in): a new build installs a new cache next time the page
// opens, and the old one is deleted once the new worker takes over.
'use strict';

var VERSION = '@VERSION@';
var FILES = ['@FILES@'];
var CACHE = 'stack-parade-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('stack-parade-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself is found whatever its query (?level=3): the cache holds it once.
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
