// Touch as phones give it: two fingers down at once tap two stacks once each, a finger held on a
// button leaves the board to the other fingers and never taps the board itself, and on a notched
// phone the game keeps clear of the notch and the home bar while its taps still land.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const b = require('./support/browser');
const { PLAY } = require('./support/play');

let t;
before(async () => { t = await b.start(); });
after(async () => { await t.close(); });

// Level 2: four single characters of different colours along the front row, no tutorial hand.
const LEVEL2 = '?level=1';
const ready = (page) => b.waitFor(page, () => { const s = window.stackParade.state(); return s.idle && s; }, null, 'the level');
// The row once the game has run a few frames after the touches sent so far (so it has seen them)
// and nothing moves any more.
async function settledRow(page) {
  const since = (await b.state(page)).frames;
  return (await b.waitFor(page, (f) => { const s = window.stackParade.state(); return s.frames > f + 2 && s.idle && s; }, since,
                          'the game at rest after the touches')).row;
}

test('two fingers down at once send the two stacks they touch, each once', async () => {
  const context = await t.browser.newContext(PLAY);
  await context.addInitScript(() => {
    window.fingersDown = [];
    document.addEventListener('touchstart', (e) => window.fingersDown.push(e.touches.length), { capture: true, passive: true });
  });
  const { page, problems } = await b.openGame(context, t.server, LEVEL2);
  assert.equal((await ready(page)).levelName, 'Level2');
  const first = await b.cell(page, 0, 0), second = await b.cell(page, 1, 0);
  assert.ok(first && second && first.type !== second.type, 'two characters of different colours in front');

  const f = await b.fingers(page);
  await f.down(1, first.x, first.y);
  await f.down(2, second.x, second.y);
  await f.up(2);
  await f.up(1);
  await f.detach();
  assert.deepEqual(await page.evaluate(() => window.fingersDown), [1, 2], 'the second finger came down while the first was held');
  assert.deepEqual((await settledRow(page)).sort(), [first.type, second.type].sort());
  assert.deepEqual(problems, []);
  await context.close();
});

test('a finger held on the settings button leaves the board to the other finger and never taps the board', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server, LEVEL2);
  const s = await ready(page);
  const first = await b.cell(page, 0, 0), second = await b.cell(page, 1, 0);
  const f = await b.fingers(page);
  await f.down(1, s.buttons.settings.x, s.buttons.settings.y);
  await f.down(2, first.x, first.y);
  await f.up(2);
  assert.deepEqual(await settledRow(page), [first.type], 'the board took the second finger while the first was on the button');
  // The finger that came down on the button slides onto a stack and lifts there: no tap.
  await f.move(1, second.x, second.y);
  await f.up(1);
  await f.detach();
  assert.deepEqual(await settledRow(page), [first.type], 'a finger that started on the interface is no tap on the board');
  assert.ok(await b.cell(page, 1, 0), 'the stack under the sliding finger is still there');
  assert.equal((await b.state(page)).settingsOpen, false, 'lifted away from the button: no press of it');
  // One finger alone taps as before.
  await b.touchTap(page, second.x, second.y);
  assert.deepEqual((await settledRow(page)).sort(), [first.type, second.type].sort());
  assert.deepEqual(problems, []);
  await context.close();
});

test('on a notched phone the game keeps clear of the notch and the home bar, and its taps land', async () => {
  const context = await t.browser.newContext(PLAY);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  // A 390 x 844 phone with its notch and home bar, as the browser reports them to the page.
  const inset = { top: 47, bottom: 34, left: 0, right: 0 };
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
  await page.goto(t.server.url);
  await b.waitFor(page, () => window.stackParade && window.stackParade.firstFrameMs !== null, null, 'the first frame');
  const s = await ready(page);

  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
  });
  assert.deepEqual(box, { top: inset.top, bottom: 844 - inset.bottom, left: 0, right: 390 }, 'the canvas fills the safe area');
  assert.deepEqual(s.pixels, [390, 844 - inset.top - inset.bottom], 'the game draws at the size of the safe area');
  const settings = s.buttons.settings;
  assert.ok(settings.y > inset.top && settings.y < 844 - inset.bottom, `the settings button at ${settings.y} is clear of both`);

  // The notch shows the page, not the game; a finger on a stack still sends it.
  const picture = await b.screenshot(page);
  const notch = b.meanAround(picture, 195, 20, 1, 2);
  assert.ok(Math.abs(notch[0] - 0x2b) < 12 && Math.abs(notch[1] - 0x4f) < 12 && Math.abs(notch[2] - 0xb8) < 12,
            `the page's colour behind the notch, got ${notch}`);
  const front = await b.cell(page, 0, 0);
  await b.touchTap(page, front.x, front.y);
  assert.deepEqual(await settledRow(page), [front.type]);
  await session.detach();
  assert.deepEqual(problems, []);
  await context.close();
});
