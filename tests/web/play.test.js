// The game in a phone's browser: it draws the board, a finger's tap sends a stack to the row, and
// a level is won by the taps of its stored solution.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const b = require('./support/browser');
const { PLAY, solution, playByTouch } = require('./support/play');

let t;
before(async () => { t = await b.start(); });
after(async () => { await t.close(); });


function hueDistance(a, c) {
  const d = Math.abs(a - c) % 360;
  return d > 180 ? 360 - d : d;
}

test('the page draws the board and each character in its type colour, with nothing on the console', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server);
  await b.waitFor(page, () => window.stackParade.state().idle, null, 'the level to be ready');
  const picture = await b.screenshot(page);
  const colours = b.typeColours();
  let checked = 0;
  for (let y = 0; y < 3; y++)
    for (let x = 0; x < 3; x++) {
      const here = await b.cell(page, x, y);
      assert.ok(here, `a character stands on cell ${x},${y} of Level 1`);
      const seen = b.hueOf(b.strongestAround(picture, here.x, here.y, 1));
      const wanted = b.hueOf(colours[here.type]);
      assert.ok(seen.saturation > 0.15, `cell ${x},${y}: a coloured character, not the board (${JSON.stringify(seen)})`);
      assert.ok(hueDistance(seen.hue, wanted.hue) < 30, `cell ${x},${y}: ${here.type} drawn with hue ${seen.hue}, not ${wanted.hue}`);
      checked++;
    }
  assert.equal(checked, 9);
  // The board's white tiles around the front row (right of the tutorial hand, which points at 1,0).
  const front = await b.cell(page, 2, 0);
  const tile = b.meanAround(picture, front.x + 16, front.y + 14, 1, 2);
  assert.ok(tile.every((v) => v > 200), `a white tile below the front character, got ${tile}`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a finger tap on a ready stack sends its character to the row', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server);
  await b.waitFor(page, () => window.stackParade.state().idle, null, 'the level to be ready');
  const front = await b.cell(page, 0, 0);
  await b.touchTap(page, front.x, front.y);
  const s = await b.waitFor(page, () => { const s = window.stackParade.state(); return s.row.length > 0 && s; }, null,
                            'a character in the row');
  assert.deepEqual(s.row, [front.type]);
  assert.equal(s.result, 'playing');
  assert.deepEqual(problems, []);
  await context.close();
});

test('Level 1 is won by the finger taps of its stored solution, and pays coins', async () => {
  const context = await t.browser.newContext(PLAY);
  const { page, problems } = await b.openGame(context, t.server);
  assert.equal((await b.state(page)).levelName, 'Level1');
  await playByTouch(page, solution('Level1'));
  const won = await b.waitFor(page, () => { const s = window.stackParade.state(); return s.state === 'EndWin' && s; }, null,
                              'the win page', 30000);
  assert.equal(won.result, 'won');
  assert.ok(won.buttons.continue, 'the win page shows its continue button');
  assert.deepEqual(problems, []);
  await context.close();
});
