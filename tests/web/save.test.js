// The save in the browser's storage when things go wrong: no storage at all (private mode), a full
// storage, and a save that comes back damaged. The game says so on screen and plays on.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const b = require('./support/browser');
const { PLAY } = require('./support/play');

let t;
before(async () => { t = await b.start(); });
after(async () => { await t.close(); });

const ready = (page) => b.waitFor(page, () => { const s = window.stackParade.state(); return s.idle && s; }, null, 'the level');
const notice = (page, what) => b.waitFor(page, () => !document.getElementById('notice').hidden &&
                                          document.getElementById('notice').textContent, null, what);

async function tapFront(page) {
  const front = await b.cell(page, 0, 0);
  await b.touchTap(page, front.x, front.y);
  await b.waitFor(page, () => window.stackParade.state().row.length > 0, null, 'a character in the row');
}

for (const [what, init, message] of [
  ['no storage (private mode)', () => { Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined }); },
   /keeps no saved progress/],
  ['a full storage', () => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  }, /could not be saved/],
]) {
  test(`with ${what} the page says progress is not kept, and the game plays on`, async () => {
    const context = await t.browser.newContext(PLAY);
    await context.addInitScript(init);
    const { page, problems } = await b.openGame(context, t.server);
    await ready(page);
    assert.match(await notice(page, 'the message about saving'), message);
    await tapFront(page);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('a save that comes back damaged from the storage is set aside, said so, and the game starts afresh', async () => {
  const context = await t.browser.newContext(PLAY);
  const first = await b.openGame(context, t.server, '?level=3');
  const s = await ready(first.page);
  assert.equal(s.level, 3);
  await b.waitFor(first.page, () => window.stackParade.saves > 0 && !window.stackParade.savePending(), null, 'the save');
  await first.page.close();
  // Damage the stored file in place, from another page of the same site.
  const other = await context.newPage();
  await other.goto(t.server.url + 'not-the-game');
  const damaged = await other.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/save');
    request.onerror = () => reject(new Error('no save database'));
    request.onsuccess = () => {
      const db = request.result;
      const store = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/save/prefs.db');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry || !entry.contents) { reject(new Error('no saved prefs.db')); return; }
        const bytes = new Uint8Array(entry.contents.length);
        for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 97 + 13) & 255;
        entry.contents = bytes;
        store.put(entry, '/save/prefs.db').onsuccess = () => { db.close(); resolve(bytes.length); };
      };
    };
  }));
  assert.ok(damaged > 0);
  await other.close();
  const again = await b.openGame(context, t.server);
  const fresh = await ready(again.page);
  assert.equal(fresh.level, 0, 'the game starts afresh');
  assert.match(await notice(again.page, 'the message about the damaged save'), /damaged/);
  assert.equal(again.problems.length, 1, 'one error line: the damaged save');
  assert.match(again.problems[0], /could not be read/);
  await tapFront(again.page);
  await context.close();
});
