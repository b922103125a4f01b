// The page around the game: checks what the browser must offer, holds the one-game lock,
// mounts the save on the browser's storage, shows the download's progress, then starts
// the game (vornhelm-web.js) and keeps the save synced while it plays.
'use strict';

const SAVE_FOLDER = '/save';
const LOCK_NAME = 'vornhelm-save';

const loading = document.getElementById('loading');
const progress = document.getElementById('progress');
const message = document.getElementById('message');
const canvas = document.getElementById('canvas');
const help = document.getElementById('help');

function stop(text) {
  loading.hidden = true;
  message.textContent = text;
  message.hidden = false;
}

document.getElementById('help-close').onclick = () => { help.hidden = true; canvas.focus(); };
document.getElementById('help-open').onclick = () => { help.hidden = !help.hidden; };
// The help starts open only where it fits beside the game (16:9) without covering it.
if (window.innerWidth - (window.innerHeight * 16) / 9 < 360) help.hidden = true;

// [SECTION] The save on the browser's storage

let syncing = false;
let syncAgain = false;

// Copies the save folder to IndexedDB; a request while one runs is done after it.
function syncSave() {
  if (typeof FS === 'undefined' || !window.vhMounted) return;
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  window.vhSyncing = true;
  FS.syncfs(false, (error) => {
    syncing = false;
    window.vhSyncing = syncAgain;
    if (error) console.error('vornhelm: the save could not be stored in the browser', error);
    window.vhSyncs = (window.vhSyncs || 0) + 1;
    if (syncAgain) { syncAgain = false; syncSave(); }
  });
}

document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') syncSave(); });
window.addEventListener('pagehide', syncSave);

// [SECTION] Starting

function whatIsMissing() {
  if (typeof WebAssembly !== 'object') {
    return 'This browser cannot run Vornhelm: it has no WebAssembly.\nA current Chrome, Firefox, Safari or Edge can.';
  }
  let storage = true;
  try { storage = !!window.indexedDB; } catch (e) { storage = false; }
  if (!storage) {
    return 'This browser keeps no storage for this page (private mode, or storage turned off),\n' +
           'so Vornhelm could not keep your progress. Allow storage for this site, then reload.';
  }
  return '';
}

function startGame() {
  window.Module = {
    canvas,
    preRun: [() => {
      // ?renderer=software picks SDL's software renderer (the tests' choice).
      const renderer = new URLSearchParams(location.search).get('renderer');
      if (renderer) ENV.SDL_RENDER_DRIVER = renderer;
      FS.mkdir(SAVE_FOLDER);
      FS.mount(IDBFS, {}, SAVE_FOLDER);
      Module.addRunDependency('save');
      FS.syncfs(true, (error) => {
        if (error) console.error('vornhelm: the stored save could not be read', error);
        window.vhMounted = true;
        Module.removeRunDependency('save');
      });
    }],
    vhSaveChanged: syncSave,
    vhStopped: (why) => {
      syncSave();
      stop(why ? why : 'The game has ended. Reload the page to play again.');
    },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress.value = Number(m[1]) / Number(m[2]);
    },
    onRuntimeInitialized: () => {
      loading.hidden = true;
      canvas.focus();
      window.vhStarted = true;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then((kept) => { window.vhPersisted = kept; });
  }
  const script = document.createElement('script');
  script.src = 'vornhelm-web.js';
  script.onerror = () => stop('The game could not be loaded. Check the connection and reload.');
  document.body.appendChild(script);
}

const missing = whatIsMissing();
if (missing) {
  stop(missing);
} else if (navigator.locks) {
  // One game per save: the lock is held for as long as this page lives.
  navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
    if (!lock) {
      stop('Vornhelm is already open in another tab or window of this browser, and the save is in use there.\n' +
           'Close it, then reload this page.');
      return undefined;
    }
    startGame();
    return new Promise(() => {});
  });
} else {
  startGame();
}
