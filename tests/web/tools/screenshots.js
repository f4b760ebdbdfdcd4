// Takes the web build's pictures for docs/: the loading bar (on a slowed network), the play screen
// and the settings pop-up, at a phone's size (390 x 844 at 3 pixels a point).
//   node tests/web/tools/screenshots.js [OUTPUT_FOLDER]     (docs/ by default; scripts/web first)
'use strict';
const path = require('node:path');
const b = require('../support/browser');

async function main() {
  const out = path.resolve(process.argv[2] || path.join(b.ROOT, 'docs'));
  const t = await b.start();
  try {
    const context = await t.browser.newContext(b.PHONE);
    const page = await context.newPage();
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions',
                       { offline: false, latency: 40, downloadThroughput: 400 * 1024, uploadThroughput: 100 * 1024 });
    await page.goto(t.server.url);
    await b.waitFor(page, () => parseInt(document.getElementById('loading').getAttribute('aria-valuenow'), 10) >= 30,
                    null, 'the loading bar at 30%', 60000);
    await page.screenshot({ path: path.join(out, 'web-loading.png') });
    await session.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await b.waitFor(page, () => window.stackParade.firstFrameMs !== null, null, 'the first frame', 60000);
    const s = await b.waitFor(page, () => { const s = window.stackParade.state(); return s.idle && s; }, null, 'the level');
    await page.screenshot({ path: path.join(out, 'web-play.png') });
    await b.touchTap(page, s.buttons.settings.x, s.buttons.settings.y);
    await b.waitFor(page, () => window.stackParade.state().settingsOpen, null, 'the settings');
    // Let its opening animation end.
    const frame = (await b.state(page)).frames;
    await b.waitFor(page, (f) => window.stackParade.state().frames > f + 45, frame, 'the pop-up to settle');
    await page.screenshot({ path: path.join(out, 'web-settings.png') });
    console.log(`screenshots: wrote web-loading.png, web-play.png and web-settings.png in ${out}`);
  } finally {
    await t.close();
  }
}

main().catch((error) => { console.error(error); process.exit(1); });
