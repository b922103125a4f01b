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

// A phone's first touch on the game takes the whole screen (browsers allow it only then).
canvas.addEventListener('touchstart', () => {
  const root = document.documentElement;
  if (!document.fullscreenElement && root.requestFullscreen) root.requestFullscreen().catch(() => {});
}, { once: true, passive: true });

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

// [SECTION] Export and import

const SAVE_FILE = `${SAVE_FOLDER}/vornhelm/save.sqlite3`;
const saveStatus = document.getElementById('save-status');
const exportButton = document.getElementById('export');
const importButton = document.getElementById('import');
const importFile = document.getElementById('import-file');

function saveSays(text) {
  saveStatus.textContent = text;
}

// The save as one file (the game copies it whole, its log folded in), handed to the browser
// as a download.
function exportSave() {
  const copy = '/tmp/export.sqlite3';
  const why = Module.ccall('vhExportSave', 'string', ['string'], [copy]);
  if (why) { saveSays(why); return; }
  const blob = new Blob([FS.readFile(copy)], { type: 'application/vnd.sqlite3' });
  FS.unlink(copy);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'vornhelm-save.sqlite3';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  saveSays('Save exported as vornhelm-save.sqlite3.');
}

// A picked file, checked by the game as a save opened from disk is; a sound one replaces
// the save and the page starts again on it, anything else is refused and the save kept.
async function importSave(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const folder = '/tmp/import';
  const candidate = `${folder}/save.sqlite3`;
  try { FS.mkdir(folder); } catch (e) { /* already there */ }
  for (const part of ['', '-wal', '-shm']) {
    try { FS.unlink(candidate + part); } catch (e) { /* not there */ }
  }
  FS.writeFile(candidate, bytes);
  const why = Module.ccall('vhCheckSave', 'string', ['string'], [candidate]);
  if (why) {
    // The game's words name the copy it checked and what to do with a save on disk; here the
    // file is the one picked, and the save in play stays as it is.
    const reason = why.replace(/^SAVE: /, '').replace(candidate, file.name).split('; it was left untouched')[0];
    saveSays(`${file.name} was not imported, and your save is as it was. ${reason}.`);
    return;
  }
  Module.ccall('vhPause', null, [], []);
  // A new file, not the old one rewritten under the game's open connection.
  for (const part of ['', '-wal', '-shm']) {
    try { FS.unlink(SAVE_FILE + part); } catch (e) { /* not there */ }
  }
  FS.writeFile(SAVE_FILE, FS.readFile(candidate));
  saveSays(`${file.name} imported; starting on it.`);
  window.vhImported = true;
  syncSave();
  const reloadWhenStored = () => (syncing ? setTimeout(reloadWhenStored, 50) : location.reload());
  reloadWhenStored();
}

exportButton.onclick = exportSave;
importButton.onclick = () => importFile.click();
importFile.onchange = () => {
  if (importFile.files.length) importSave(importFile.files[0]);
  importFile.value = '';
};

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
      // A save the game refused can still be replaced by one imported (the "?" panel).
      exportButton.disabled = true;
      syncSave();
      stop(why ? `${why}\n\nIn this browser: import a save from the "?" panel to play on it instead.`
               : 'The game has ended. Reload the page to play again.');
    },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress.value = Number(m[1]) / Number(m[2]);
    },
    onRuntimeInitialized: () => {
      loading.hidden = true;
      exportButton.disabled = false;
      importButton.disabled = false;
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
