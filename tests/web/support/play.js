// Playing the game by touch in the browser, as a player would.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const b = require('./browser');

// A phone's page at one pixel per CSS pixel, so the software renderer keeps the game at speed
// (the sharpness test alone draws at a phone's device-pixel ratio).
const PLAY = { ...b.PHONE, deviceScaleFactor: 1 };

// The taps of a level's stored solution, as "x,y" cells.
function solution(level) {
  const all = JSON.parse(fs.readFileSync(path.join(b.ROOT, 'tests', 'scenario', 'data', 'solutions.json'), 'utf8'));
  const taps = Array.isArray(all[level]) ? all[level][0] : all[level];
  return taps.split(/\s+/).map((tap) => tap.split(',').map(Number));
}

// Taps each cell with a finger once the game is at rest, as a player would.
async function playByTouch(page, taps) {
  for (const [x, y] of taps) {
    await b.waitFor(page, () => { const s = window.stackParade.state(); return s.idle || s.result !== 'playing'; }, null,
                    `the game at rest before tapping ${x},${y}`);
    const here = await b.cell(page, x, y);
    assert.ok(here, `a character to tap on ${x},${y}`);
    const before = (await b.state(page)).frames;
    await b.touchTap(page, here.x, here.y);
    await b.waitFor(page, (f) => { const s = window.stackParade.state(); return !s.idle && s.frames > f; }, before,
                    `the tap on ${x},${y} to set something moving`);
  }
}

module.exports = { PLAY, solution, playByTouch };
