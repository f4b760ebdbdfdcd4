// Debian's chromium, headless, driven by playwright-core, with the built site served on
// localhost. A phone page is 390 x 844 CSS pixels at a device-pixel ratio of 3, with touch.
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const { chromium } = require('playwright-core');
const { serve } = require('./server');
const { decodePng } = require('./png');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const SITE = process.env.SP_WEB_SITE || path.join(ROOT, 'build', 'web', 'site');
const CHROMIUM = process.env.SP_CHROMIUM || '/usr/bin/chromium';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// WebGL2 through chromium's software renderer: the same on every machine, GPU or not.
const ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio'];

async function start() {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`no site in ${SITE}: build it with scripts/web`);
  const server = await serve(SITE);
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
  return {
    server, browser,
    async close() { await browser.close(); await server.close(); },
  };
}

// Waits until `predicate` (run in the page) gives a true value, and returns that value. The page's
// own policy forbids eval, so the wait asks through the DevTools protocol each time.
async function waitFor(page, predicate, arg, what, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(predicate, arg);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A page of the game that records what it says on the console; `ready` waits for its first frame.
async function openGame(context, server, query = '') {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(server.url + query);
  await waitFor(page, () => window.stackParade && window.stackParade.firstFrameMs !== null, null, 'the first frame');
  return { page, problems };
}

const state = (page) => page.evaluate(() => window.stackParade.state());
const cell = (page, x, y) => page.evaluate(([cx, cy]) => window.stackParade.cell(cx, cy), [x, y]);

async function screenshot(page) {
  return decodePng(await page.screenshot({ type: 'png' }));
}

// A finger's tap at a CSS point, through the DevTools protocol's touch events.
async function touchTap(page, x, y) {
  const session = await page.context().newCDPSession(page);
  const point = [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await session.detach();
}

// Several fingers on the screen at once, through the DevTools protocol: every event lists each
// finger still down, as a phone's browser sees them, so a finger lifted while others stay is a
// move of the others. down, move and up take a finger's own id.
async function fingers(page) {
  const session = await page.context().newCDPSession(page);
  const held = new Map();
  const points = () => [...held].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 2, radiusY: 2, force: 1 }));
  const send = (type) => session.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : points() });
  return {
    async down(id, x, y) { held.set(id, { x, y }); await send('touchStart'); },
    async move(id, x, y) { held.set(id, { x, y }); await send('touchMove'); },
    async up(id) { held.delete(id); await send(held.size > 0 ? 'touchMove' : 'touchEnd'); },
    detach: () => session.detach(),
  };
}

// Reads the colours of the entity types from the game's assets: "Red" -> [r, g, b].
function typeColours() {
  const folder = path.join(ROOT, 'assets', 'entity_types');
  const colours = {};
  for (const name of fs.readdirSync(folder)) {
    const type = JSON.parse(fs.readFileSync(path.join(folder, name), 'utf8'));
    if (typeof type.color === 'string' && /^#[0-9a-fA-F]{6}$/.test(type.color)) {
      const n = parseInt(type.color.slice(1), 16);
      colours[type.type] = [(n >> 16) & 255, (n >> 8) & 255, n & 255];
    }
  }
  return colours;
}

module.exports = { PHONE, ROOT, start, waitFor, openGame, state, cell, screenshot, touchTap, fingers, typeColours };

// Hue in degrees and saturation (0..1) of an RGB colour.
function hueOf([r, g, b]) {
  const max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
  if (d === 0) return { hue: 0, saturation: 0 };
  let hue = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
  hue = (hue * 60 + 360) % 360;
  return { hue, saturation: d / max };
}

// The mean colour of a square of pixels around a CSS point.
function meanAround(picture, cssX, cssY, ratio, half = 3) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let dy = -half; dy <= half; dy++)
    for (let dx = -half; dx <= half; dx++) {
      const c = picture.at(cssX * ratio + dx, cssY * ratio + dy);
      for (let k = 0; k < 3; k++) sum[k] += c[k];
      n++;
    }
  return sum.map((v) => v / n);
}

// The mean of the most strongly coloured quarter of a square of pixels around a CSS point: a
// figure's own colour, past the light emblem on its head and the white tile around it.
function strongestAround(picture, cssX, cssY, ratio, half = 8) {
  const pixels = [];
  for (let dy = -half; dy <= half; dy++)
    for (let dx = -half; dx <= half; dx++) pixels.push(picture.at(cssX * ratio + dx, cssY * ratio + dy));
  pixels.sort((a, b) => hueOf(b).saturation - hueOf(a).saturation);
  const top = pixels.slice(0, Math.max(1, Math.floor(pixels.length / 4)));
  return [0, 1, 2].map((k) => top.reduce((sum, c) => sum + c[k], 0) / top.length);
}

module.exports.hueOf = hueOf;
module.exports.meanAround = meanAround;
module.exports.strongestAround = strongestAround;
