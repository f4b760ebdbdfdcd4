// What the browser gives the game: the page hidden and shown as focus lost and regained (saved at
// once, reminders said to be unavailable), vibrations and sound after the first touch, and a
// clear message where WebAssembly or WebGL2 is missing.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const b = require('./support/browser');
const { PLAY } = require('./support/play');

let t;
before(async () => { t = await b.start(); });
after(async () => { await t.close(); });

const ready = (page) => b.waitFor(page, () => { const s = window.stackParade.state(); return s.idle && s; }, null, 'the level');

// The browser says the page is hidden or shown, as on switching tabs or apps.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('hiding the page is leaving the game: saved at once, and reminders said once to be unavailable', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await ready(page);
  await b.waitFor(page, () => !window.stackParade.savePending(), null, 'the first save');
  const saves = await page.evaluate(() => window.stackParade.saves);
  await setHidden(page, true);
  assert.equal((await b.state(page)).focus, false);
  // Nothing was written, so only hiding copies the save to IndexedDB, and at once.
  await b.waitFor(page, (n) => window.stackParade.saves > n, saves, 'the save on hiding');
  await setHidden(page, false);
  assert.equal((await b.state(page)).focus, true);
  await setHidden(page, true);
  await setHidden(page, false);
  assert.equal(lines.filter((l) => /Reminders are not available in the browser/.test(l)).length, 1);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a tap vibrates where the browser can, and the first touch starts the sound', async () => {
  const context = await t.browser.newContext(PLAY);
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    const Real = window.AudioContext;
    window.audioContexts = [];
    window.AudioContext = class extends Real {
      constructor(...args) { super(...args); window.audioContexts.push(this); }
    };
  });
  const { page, problems } = await b.openGame(context, t.server);
  await ready(page);
  assert.ok(await page.evaluate(() => window.audioContexts.length > 0), 'the game opened its sound');
  const front = await b.cell(page, 0, 0);
  await b.touchTap(page, front.x, front.y);
  const buzz = await b.waitFor(page, () => window.vibrations.length > 0 && window.vibrations, null, 'a vibration');
  assert.ok(buzz.every((ms) => Number.isInteger(ms) && ms > 0 && ms < 200), `short buzzes: ${buzz}`);
  await b.waitFor(page, () => window.audioContexts.some((c) => c.state === 'running'), null, 'the sound to run');
  assert.deepEqual(problems, []);
  await context.close();
});

for (const [what, init, message] of [
  ['WebAssembly', () => { delete window.WebAssembly; }, /no WebAssembly/],
  ['WebGL2', () => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  }, /WebGL2 is missing/],
]) {
  test(`a browser without ${what} is told so on the page`, async () => {
    const context = await t.browser.newContext(PLAY);
    await context.addInitScript(init);
    const page = await context.newPage();
    await page.goto(t.server.url);
    const text = await b.waitFor(page, () => !document.getElementById('problem').hidden &&
                                 document.getElementById('problem-text').textContent, null, 'the message');
    assert.match(text, message);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game is not started');
    await context.close();
  });
}
