// The page around the game: the settings pop-up by touch and by the browser's back, progress kept
// over a reload and in a second tab, the site offline after the first visit, and a phone's screen
// drawn sharp and whole.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const b = require('./support/browser');
const { PLAY, solution, playByTouch } = require('./support/play');

let t;
before(async () => { t = await b.start(); });
after(async () => { await t.close(); });

const open = (page) => b.waitFor(page, () => window.stackParade.state().settingsOpen, null, 'the settings to open');
const closed = (page) => b.waitFor(page, () => !window.stackParade.state().settingsOpen, null, 'the settings to close');
const ready = (page) => b.waitFor(page, () => { const s = window.stackParade.state(); return s.idle && s; }, null, 'the level');

test('the settings pop-up opens and closes by touch, and the browser back closes it', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server);
  const s = await ready(page);
  const historyLength = await page.evaluate(() => history.length);
  await b.touchTap(page, s.buttons.settings.x, s.buttons.settings.y);
  const opened = await open(page);
  assert.ok(opened);
  const close = (await b.state(page)).buttons.settingsClose;
  assert.ok(close, 'the pop-up shows its close button');
  await b.touchTap(page, close.x, close.y);
  await closed(page);

  await b.touchTap(page, s.buttons.settings.x, s.buttons.settings.y);
  await open(page);
  await page.evaluate(() => history.back());
  await closed(page);
  assert.equal(await page.evaluate(() => history.length), historyLength + 1, 'one step for the pop-up, no more');
  assert.ok(page.url().startsWith(t.server.url), 'back closed the pop-up and stayed on the game');
  // The board takes taps again.
  const front = await b.cell(page, 0, 0);
  await b.touchTap(page, front.x, front.y);
  await b.waitFor(page, () => window.stackParade.state().row.length > 0, null, 'a character in the row');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a reload keeps the level reached and the money won', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server);
  await playByTouch(page, solution('Level1'));
  const won = await b.waitFor(page, () => { const s = window.stackParade.state(); return s.state === 'EndWin' && s.money > 0 && s; },
                              null, 'the win with its coins', 30000);
  await b.touchTap(page, won.buttons.continue.x, won.buttons.continue.y);
  await b.waitFor(page, () => { const s = window.stackParade.state(); return s.levelName === 'Level2' && s.idle; }, null, 'Level 2');
  // The writes are copied to IndexedDB within half a second.
  const saved = await b.waitFor(page, () => window.stackParade.saves > 0 && !window.stackParade.savePending() &&
                                window.stackParade.state(), null, 'the save to reach IndexedDB', 3000);
  await page.reload();
  await b.waitFor(page, () => window.stackParade.firstFrameMs !== null, null, 'the first frame after the reload');
  const again = await ready(page);
  assert.equal(again.levelName, 'Level2');
  assert.equal(again.level, saved.level);
  assert.ok(saved.money > 0);
  assert.equal(again.money, saved.money);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a second tab says the game is open elsewhere and saves nothing', async () => {
  const context = await t.browser.newContext(PLAY);
  const first = await b.openGame(context, t.server);
  await ready(first.page);
  const second = await b.openGame(context, t.server);
  await ready(second.page);
  const notice = await second.page.evaluate(() => { const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent; });
  assert.match(notice, /already open in another tab/);
  const front = await b.cell(second.page, 0, 0);
  await b.touchTap(second.page, front.x, front.y);
  await b.waitFor(second.page, () => window.stackParade.state().row.length > 0, null, 'a character in the second tab\'s row');
  assert.equal(await second.page.evaluate(() => window.stackParade.saves), 0);
  assert.equal(await first.page.evaluate(() => document.getElementById('notice').hidden), true);
  await context.close();
});

test('after the first visit the game starts with the network cut', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await b.waitFor(page, () => navigator.serviceWorker.controller !== null, null, 'the service worker to take the page');
  t.server.offline = true;
  await context.setOffline(true);
  try {
    await page.reload();
    await b.waitFor(page, () => window.stackParade && window.stackParade.firstFrameMs !== null, null, 'the first frame offline');
    const s = await ready(page);
    assert.equal(s.levelName, 'Level1');
    assert.deepEqual(problems.filter((p) => !/ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(p)), []);
  } finally {
    t.server.offline = false;
    await context.close();
  }
});

test('a phone screen (390 x 844 at 3 pixels a point) is drawn sharp and whole', async () => {
  const context = await t.browser.newContext(b.PHONE);
  const { page, problems } = await b.openGame(context, t.server);
  const s = await ready(page);
  assert.deepEqual(s.pixels, [1170, 2532], 'the picture has every device pixel');
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  assert.deepEqual(canvas, [1170, 2532]);
  assert.equal(await page.evaluate(() => document.scrollingElement.scrollHeight <= window.innerHeight), true, 'nothing to scroll');
  // The top bar and the slot row are inside the screen.
  const gear = s.buttons.settings;
  assert.ok(gear.x > 0 && gear.x < 390 && gear.y > 0 && gear.y < 844 / 2, `the settings button on screen at ${gear.x},${gear.y}`);
  const picture = await b.screenshot(page);
  assert.equal(picture.width, 1170);
  // The settings button's blue disc where the game says it is, in the picture's own pixels.
  let blue = 0, all = 0;
  for (let dy = -45; dy <= 45; dy += 3)
    for (let dx = -45; dx <= 45; dx += 3) {
      const { hue, saturation } = b.hueOf(picture.at(gear.x * 3 + dx, gear.y * 3 + dy));
      if (saturation > 0.5 && hue > 200 && hue < 240) blue++;
      all++;
    }
  assert.ok(blue / all > 0.3, `the settings disc is drawn (${blue} of ${all} samples blue)`);
  assert.deepEqual(problems, []);
  await context.close();
});
