// The page around the game: checks the browser can run it, shows the loading
// bar, keeps the saved progress in IndexedDB, starts the sound on the first
// touch or key, goes fullscreen and sideways on a phone, and pauses the game
// while the page is hidden.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  // A phone or a tablet: its main pointer is a finger. A desktop with a touch
  // screen (or a browser that counts touch points beside its mouse) keeps its
  // fine pointer and starts on keys and mouse; the game takes up the touch set
  // at the first touch, and keys and mouse again at the first key or move.
  // (Only a browser that cannot say what its pointer is goes by touch points.)
  const pointerKnown = window.matchMedia('(pointer: coarse), (pointer: fine), (pointer: none)').matches;
  const touchFirst = pointerKnown ? window.matchMedia('(pointer: coarse)').matches
    : navigator.maxTouchPoints > 0;
  if (touchFirst) document.body.classList.add('touch');

  // What the page can tell a test or a curious player (window.dunmarch).
  const state = { started: false, failed: '', savesKept: false, saves: 0, storageRefused: '',
    notice: '', scene: '', frames: 0, menuDrawnAt: 0, frameMs: [], facts: {}, sceneSeconds: 0 };
  window.dunmarch = state;
  // The game reports each scene it shows and each frame's own time...
  window.dmScene = (name) => {
    state.scene = name;
    state.frameMs = [];
  };
  // ...and what it says at the top of the screen about saving ('' for nothing).
  window.dmNotice = (text) => {
    state.notice = text;
  };
  // ...and facts it states as it plays (the robots destroyed in this battle).
  window.dmFact = (name, value) => {
    state.facts[name] = value;
  };
  window.dmFrame = (ms, sceneSeconds) => {
    state.frames += 1;
    state.sceneSeconds = sceneSeconds;
    if (state.scene === 'menu' && state.menuDrawnAt === 0) state.menuDrawnAt = performance.now();
    if (state.frameMs.length >= 2000) state.frameMs.shift();
    state.frameMs.push(ms);
  };

  function showProblem(text) {
    state.failed = text;
    byId('loading').classList.add('hidden');
    byId('problem-text').textContent = text;
    byId('problem').classList.remove('hidden');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showProblem('This browser cannot run WebAssembly, which Dunmarch needs. ' +
      'A current Chrome, Firefox, Safari or Edge can.');
    return;
  }
  const probe = document.createElement('canvas');
  if (!(probe.getContext('webgl2') || probe.getContext('webgl'))) {
    showProblem('This browser has WebGL turned off or cannot use the graphics card, and Dunmarch ' +
      'draws with it. Turn on hardware acceleration in the browser settings, or try another browser.');
    return;
  }

  // SDL's browser code calls back into the game through dynCall, which this
  // Emscripten leaves out: a call through the WebAssembly function table.
  window.dynCall = function (signature, pointer, args) {
    const f = wasmTable.get(pointer);
    return args && args.length ? f(...args) : f();
  };

  // --- saved progress in IndexedDB --------------------------------------
  const save = { syncing: false, again: false };

  // The folder the game saves in is a copy of what IndexedDB keeps; the game
  // calls this after each save it commits, and the page on leaving.
  window.dmSaveToBrowser = function () {
    if (!state.savesKept) return;
    if (save.syncing) {
      save.again = true;
      return;
    }
    save.syncing = true;
    FS.syncfs(false, (err) => {
      save.syncing = false;
      if (err) {
        refuseStorage('IndexedDB refused the save: ' + err);
        Module._dm_web_storage_refused();
        return;
      }
      state.saves += 1;
      if (save.again) {
        save.again = false;
        window.dmSaveToBrowser();
      }
    });
  };

  // No IndexedDB (private mode, storage blocked, quota): the game plays on a
  // folder it cannot write, and says at the top that progress is not kept.
  function refuseStorage(why) {
    state.savesKept = false;
    state.storageRefused = String(why);
    console.warn('Dunmarch: progress will not be kept: ' + why);
  }

  function mountSaves() {
    FS.mkdir('/save');
    let mounted = false;
    try {
      if (!window.indexedDB) throw new Error('this browser has no IndexedDB');
      FS.mount(IDBFS, {}, '/save');
      mounted = true;
    } catch (e) {
      refuseStorage(e && e.message ? e.message : e);
    }
    if (!mounted) {
      FS.chmod('/save', 0o555);
      return;
    }
    addRunDependency('dm-saves');
    FS.syncfs(true, (err) => {
      if (err) {
        refuseStorage(err && err.message ? err.message : err);
        try {
          FS.unmount('/save');
        } catch (e) {
          // already gone
        }
        FS.chmod('/save', 0o555);
      } else {
        state.savesKept = true;
      }
      removeRunDependency('dm-saves');
    });
  }

  // --- loading ------------------------------------------------------------
  function setProgress(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) byId('fill').style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])) + '%';
    if (text) byId('status').textContent = text.replace(/\s*\(.*\)$/, '').replace('...', '…');
  }

  const args = [];
  if (touchFirst) args.push('--touch');
  // Developer arguments from the address: ?args=--scene%20levelselect
  const extra = new URLSearchParams(location.search).get('args');
  if (extra) args.push(...extra.split(' ').filter((a) => a.length > 0));

  window.Module = {
    canvas: byId('canvas'),
    arguments: args,
    preRun: [mountSaves],
    setStatus: setProgress,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => {
      byId('fill').style.width = '100%';
    },
    postRun: [() => {
      state.started = true;
      document.body.classList.add('started');
      byId('loading').classList.add('hidden');
      byId('canvas').focus();
    }],
    onAbort: (what) => showProblem('Dunmarch stopped: ' + what + '. Reloading the page starts it again.'),
  };

  window.addEventListener('error', (e) => {
    if (!state.started) {
      showProblem('Dunmarch could not load: ' + (e.message || 'a file failed to arrive') +
        '. Check the connection and reload the page.');
    }
  });

  // --- the first touch: sound, fullscreen and landscape on a phone ---------
  // SDL hands its audio context here to be woken by the first gesture
  // (browsers hold sound until the player touches the page).
  let audioContext = null;
  window.autoResumeAudioContext = (context) => {
    audioContext = context;
  };
  function firstGesture() {
    const audio = audioContext || (Module.SDL2 && Module.SDL2.audioContext);
    if (audio && audio.state === 'suspended' && !document.hidden) audio.resume();
    if (!touchFirst) return;
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        return undefined;
      }).catch(() => {
        // The browser said no (an iPhone, or a desktop with touch): play as the page is.
      });
    }
  }
  for (const kind of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(kind, firstGesture, { capture: true });
  }

  // --- leaving and hiding ----------------------------------------------------
  function gameRunning() {
    return state.started && typeof Module._dm_web_visibility === 'function';
  }
  const portrait = window.matchMedia('(orientation: portrait)');
  function updateShown() {
    if (!gameRunning()) return;
    const upright = touchFirst && portrait.matches;
    Module._dm_web_visibility(document.hidden || upright ? 0 : 1);
    const audio = audioContext || (Module.SDL2 && Module.SDL2.audioContext);
    if (audio) {
      if (document.hidden) audio.suspend();
      else if (audio.state === 'suspended') audio.resume();
    }
    if (document.hidden) Module._dm_web_flush();
  }
  document.addEventListener('visibilitychange', updateShown);
  portrait.addEventListener('change', updateShown);
  window.addEventListener('pagehide', () => {
    if (gameRunning()) Module._dm_web_flush();
  });

  const script = document.createElement('script');
  script.src = 'dunmarch.js';
  script.async = true;
  script.onerror = () => showProblem('Dunmarch could not load: dunmarch.js did not arrive. ' +
    'Check the connection and reload the page.');
  document.body.appendChild(script);
})();
