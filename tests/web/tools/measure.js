// Measures the web build in headless chromium: time from navigation to the first frame (five fresh
// visits and five from the service worker's cache) and the frame times of ?bench=N, at a phone's
// size with 1 and with 3 pixels a point.
//   node tests/web/tools/measure.js [FRAMES]      (300 by default; scripts/web first)
'use strict';
const b = require('../support/browser');

const median = (v) => [...v].sort((x, y) => x - y)[Math.floor(v.length / 2)];

async function firstFrame(page) {
  await page.goto(page.url() === 'about:blank' ? page.context().baseUrl : page.url());
  await b.waitFor(page, () => window.stackParade.firstFrameMs !== null, null, 'the first frame');
  return page.evaluate(() => window.stackParade.firstFrameMs);
}

// Five visits in fresh browser profiles, then five reloads of one page served by the service worker.
async function firstFrames(t) {
  const fresh = [], cached = [];
  for (let i = 0; i < 5; i++) {
    const context = await t.browser.newContext(b.PHONE);
    context.baseUrl = t.server.url;
    fresh.push(await firstFrame(await context.newPage()));
    await context.close();
  }
  const context = await t.browser.newContext(b.PHONE);
  context.baseUrl = t.server.url;
  const page = await context.newPage();
  await firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await b.waitFor(page, () => navigator.serviceWorker.controller !== null, null, 'the service worker');
  for (let i = 0; i < 5; i++) cached.push(await firstFrame(page));
  await context.close();
  return { fresh, cached };
}

async function bench(t, ratio, frames) {
  const context = await t.browser.newContext({ ...b.PHONE, deviceScaleFactor: ratio });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(`${t.server.url}?bench=${frames}`);
  const deadline = Date.now() + 300000;
  while (!lines.some((l) => /median/.test(l))) {
    if (Date.now() > deadline) throw new Error('no bench figures');
    await new Promise((r) => setTimeout(r, 100));
  }
  await context.close();
  return lines.find((l) => /median/.test(l));
}

async function main() {
  const frames = Number(process.argv[2] || 300);
  const t = await b.start();
  try {
    const { fresh, cached } = await firstFrames(t);
    console.log(`first frame after navigation, fresh visit: median ${median(fresh).toFixed(0)} ms (${fresh.map((v) => v.toFixed(0)).join(', ')})`);
    console.log(`first frame after navigation, cached site: median ${median(cached).toFixed(0)} ms (${cached.map((v) => v.toFixed(0)).join(', ')})`);
    for (const ratio of [1, 3]) console.log(`bench at ${ratio} pixel(s) a point: ${await bench(t, ratio, frames)}`);
  } finally {
    await t.close();
  }
}

main().catch((error) => { console.error(error); process.exit(1); });
