// Stack Parade's page: checks that the browser can run the game, shows the loading bar, keeps the
// save folder in IndexedDB (one tab at a time), turns the browser's back into closing the settings
// pop-up, and starts the game: stack-parade-data.js brings the packed assets, stack-parade.js and
// stack-parade.wasm are the game itself.
'use strict';

(function () {
  var params = new URLSearchParams(window.location.search);
  var loading = document.getElementById('loading');
  var loadingFill = document.getElementById('loading-fill');
  var loadingText = document.getElementById('loading-text');
  var noticeBox = document.getElementById('notice');
  var canvas = document.getElementById('canvas');
  var started = performance.now();

  // What the tests and a curious player can read; nothing here changes the game.
  var page = {
    firstFrameMs: null,
    log: [],
    // The game's state: level, row, result, money, whether the settings are open, and where the
    // buttons on screen are (CSS points from the page's top-left).
    state: function () {
      if (!Module._sp_web_state) return null;
      var s = JSON.parse(Module.UTF8ToString(Module._sp_web_state()));
      var box = canvas.getBoundingClientRect();
      Object.keys(s.buttons || {}).forEach(function (name) {
        s.buttons[name] = { x: box.left + s.buttons[name].x, y: box.top + s.buttons[name].y };
      });
      return s;
    },
    // What stands on board cell (x, y): the CSS point from the page's top-left a tap there aims
    // at, and the top character's type; null when nothing stands there.
    cell: function (x, y) {
      if (!Module._sp_web_cell) return null;
      var c = JSON.parse(Module.UTF8ToString(Module._sp_web_cell(x, y)));
      if (!c) return null;
      var box = canvas.getBoundingClientRect();
      return { x: box.left + c.x, y: box.top + c.y, type: c.type };
    },
    saves: 0,
    // True while a write waits to be copied to IndexedDB.
    savePending: function () { return save.timer !== null || save.syncing; },
    saveMode: function () { return save.mode; },
  };
  window.stackParade = page;

  function showProblem(text) {
    loading.classList.add('done');
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
  }

  function showNotice(text) {
    noticeBox.textContent = text;
    noticeBox.hidden = false;
  }
  noticeBox.addEventListener('click', function () { noticeBox.hidden = true; });

  function setProgress(fraction, text) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    loadingFill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    loadingText.textContent = (text || 'Loading…') + ' ' + percent + '%';
  }

  // --- What the game needs ----------------------------------------------------------------------
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showProblem('This browser cannot run Stack Parade: it has no WebAssembly. ' +
                'Try an up-to-date Chrome, Firefox, Safari or Edge.');
    return;
  }
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    showProblem('This browser or device cannot draw Stack Parade: WebGL2 is missing or turned off. ' +
                'Try an up-to-date browser, or turn on hardware acceleration.');
    return;
  }

  // --- The page never scrolls, zooms, selects or opens a long-press menu -------------------------
  var stop = function (event) { event.preventDefault(); };
  document.addEventListener('contextmenu', stop);
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('touchmove', function (event) {
    if (event.target === canvas) event.preventDefault();
  }, { passive: false });

  // --- The command line, from the address ---------------------------------------------------------
  var args = [];
  function count(name) {
    var text = params.get(name);
    return text !== null && /^[0-9]{1,6}$/.test(text) ? text : null;
  }
  if (count('level') !== null) args.push('--level', count('level'));
  if (count('bench') !== null) args.push('--bench-frames', count('bench'));
  if (params.has('autoplay')) args.push('--autoplay');

  // --- The save folder, kept in IndexedDB ---------------------------------------------------------
  // Mode 0: this tab holds the save; 1: another tab does, this one writes nothing; 2: no storage.
  var save = {
    mode: 2,
    timer: null,
    syncing: false,
    again: false,
    failed: false,
    soon: function () {
      if (save.mode !== 0 || save.timer !== null) return;
      save.timer = setTimeout(function () { save.timer = null; save.flush(); }, 500);
    },
    now: function () {
      if (save.mode !== 0) return;
      if (save.timer !== null) { clearTimeout(save.timer); save.timer = null; }
      save.flush();
    },
    flush: function () {
      if (save.syncing) { save.again = true; return; }
      save.syncing = true;
      Module.FS.syncfs(false, function (error) {
        save.syncing = false;
        if (error) {
          console.warn('Stack Parade: the save did not reach the browser storage:', error);
          if (!save.failed) {
            save.failed = true;
            showNotice('Your progress could not be saved: the browser storage is full or blocked. The game plays on.');
          }
        } else {
          page.saves += 1;
        }
        if (save.again) { save.again = false; save.flush(); }
      });
    },
  };

  // One tab at a time holds the save, through a lock the browser lets go when the tab closes. A
  // reload waits a moment for the page it replaces to let go.
  function holdSaveLock() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      var options = typeof AbortSignal !== 'undefined' && AbortSignal.timeout ? { signal: AbortSignal.timeout(1500) }
                                                                              : { ifAvailable: true };
      navigator.locks.request('stack-parade-save', options, function (lock) {
        resolve(lock !== null);
        return lock === null ? undefined : new Promise(function () {});  // held while the page lives
      }).catch(function (error) { resolve(!(error && error.name === 'TimeoutError')); });
    });
  }

  function mountSave(module) {
    var FS = module.FS;
    module.addRunDependency('stack-parade-save');
    FS.mkdir('/save');
    var done = function (mode) {
      save.mode = mode;
      module.removeRunDependency('stack-parade-save');
    };
    if (!window.indexedDB) { done(2); return; }
    holdSaveLock().then(function (owner) {
      try {
        FS.mount(module.IDBFS, {}, '/save');
      } catch (error) {
        console.warn('Stack Parade: no browser storage:', error);
        done(2);
        return;
      }
      FS.syncfs(true, function (error) {
        if (error) console.warn('Stack Parade: the saved progress could not be read:', error);
        done(error ? 2 : owner ? 0 : 1);
      });
    });
  }
  window.addEventListener('pagehide', function () { save.now(); });

  // --- The browser's back closes the settings pop-up ---------------------------------------------
  var backStep = false;      // a history step stands for the open pop-up
  var ownBack = false;       // the page itself is taking that step back
  function setBackStep(open) {
    if (open && !backStep) {
      backStep = true;
      history.pushState({ stackParade: 'settings' }, '');
    } else if (!open && backStep) {
      backStep = false;
      ownBack = true;
      history.back();
    }
  }
  window.addEventListener('popstate', function () {
    if (ownBack) { ownBack = false; return; }
    if (backStep) {
      backStep = false;
      Module._sp_web_back();
    }
  });

  // --- The game -----------------------------------------------------------------------------------
  function logLine(text, isError) {
    page.log.push(text);
    if (page.log.length > 200) page.log.shift();
    if (/\[error\]/.test(text)) console.error(text);
    else if (/\[warning\]/.test(text) || (isError && !/\[info\]/.test(text))) console.warn(text);
    else console.log(text);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountSave],
    print: function (text) { logLine(text, false); },
    printErr: function (text) { logLine(text, true); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) setProgress(0.95 * Number(m[1]) / Number(m[2]));
    },
    onRuntimeInitialized: function () { setProgress(1, 'Starting…'); },
    onAbort: function (what) { showProblem('Stack Parade stopped: ' + what + '. Reloading the page starts it again.'); },
    spSave: save,
    spNotice: showNotice,
    spBackStep: setBackStep,
    spFirstFrame: function () {
      page.firstFrameMs = performance.now();
      page.loadMs = page.firstFrameMs - started;
      loading.classList.add('done');
    },
  };

  function load(src, then) {
    var script = document.createElement('script');
    script.src = src;
    script.onload = then || null;
    script.onerror = function () {
      showProblem('Stack Parade could not be loaded (' + src + '). Check the connection and reload the page.');
    };
    document.body.appendChild(script);
  }
  setProgress(0);
  load('stack-parade-data.js', function () { load('stack-parade.js'); });

  // --- Installable and offline --------------------------------------------------------------------
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('Stack Parade: works online only this time:', error);
      });
    });
  }
})();
