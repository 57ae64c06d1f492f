// The page's service worker: everything it fetched is kept, so that a later
// visit works without the network. The compiler's files (clang/) come from
// the cache first, which is named by their version; the page's own files
// from the network first, so that a new build is seen at once.
const cache_name = 'xlatsrc-page-clang-@XLATSRC_CLANG_VERSION@';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) if (name !== cache_name) await caches.delete(name);
  await self.clients.claim();
})()));

// The page isolated from other origins, so that it may share memory with
// the program's worker (standard input typed while the program runs);
// every file is the page's own, so nothing it loads is refused.
function isolated(response) {
  if (response.type !== 'basic' && response.type !== 'default') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

async function from_cache_first(request) {
  const cache = await caches.open(cache_name);
  const hit = await cache.match(request, {ignoreSearch: true});
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

async function from_network_first(request) {
  const cache = await caches.open(cache_name);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const hit = await cache.match(request, {ignoreSearch: true});
    if (hit) return hit;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((url.pathname.includes('/clang/') ? from_cache_first(event.request)
                                                       : from_network_first(event.request)).then(isolated));
});
