// The page in Debian's headless chromium, served on 127.0.0.1 as `make web-play` serves it:
// the game starts, the privacy notice is accepted, a profile name is typed and saved; the
// save then survives a reload and a browser restart on the same profile, and a second tab
// is told the save is in use. On a phone-sized touch screen a tap presses a menu button and
// an upright phone is asked to turn. The save exported is one SQLite file that a fresh browser
// profile imports and plays on; a damaged or foreign file is refused with its reason and
// the save kept. A new player on a desktop plays campaign level 1 with the mouse and keys
// and wins it, its sound running after the first click under chromium's own autoplay
// policy and heard in the fight. Screenshots go to the output folder for a person to look at.
//
//   node tests/web/page_test.mjs PAGE_FOLDER OUTPUT_FOLDER
//
// Chromium comes from PATH (CHROMIUM=path overrides); playwright-core downloads nothing.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [pageFolder, outFolder] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error('usage: node page_test.mjs PAGE_FOLDER OUTPUT_FOLDER');
  process.exit(2);
}
mkdirSync(outFolder, { recursive: true });

const PLAYER = 'Zelvina';
const SAVE = '/save/vornhelm/save.sqlite3';
const STEP = 30000; // the most any one awaited event may take: a bound against hangs only

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    console.error('page_test: no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
    process.exit(2);
  }
}

// python3's server on a port of its choosing; resolves with the page's address.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'], { cwd: folder });
    server.stdout.on('data', (chunk) => {
      const m = /port (\d+)/.exec(String(chunk));
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/index.html?renderer=software` });
    });
    server.on('exit', (code) => reject(new Error(`the web server stopped (${code})`)));
  });
}

// `autoplay`: sound may start before the player clicks (as in the checks that never click);
// false keeps chromium's own policy, as a real page has it.
async function launch(profile, device = { viewport: { width: 1280, height: 720 } }, autoplay = true) {
  const args = [`--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'user-gesture-required'}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // chromium refuses root otherwise
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    ...device,
  });
}

// The game's picture at a point given in the 1280 x 720 stage: [r, g, b].
async function pixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const ctx = canvas.getContext('2d');
    const cx = Math.floor(((px * box.width) / 1280) * (canvas.width / box.width));
    const cy = Math.floor(((py * box.height) / 720) * (canvas.height / box.height));
    return Array.from(ctx.getImageData(cx, cy, 1, 1).data.slice(0, 3));
  }, [x, y]);
}

// Waits until the stage shows the colour near (x, y); `what` names it when it never comes.
async function waitForColour(page, x, y, want, what) {
  const until = Date.now() + STEP;
  for (;;) {
    const got = await pixel(page, x, y);
    if (got.every((c, i) => Math.abs(c - want[i]) < 40)) return;
    if (Date.now() > until) throw new Error(`${what} never appeared (at ${x},${y}: ${got}, wanted ${want})`);
    await page.waitForTimeout(100);
  }
}

async function open(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.vhStarted === true || !document.getElementById('message').hidden,
    null, { timeout: STEP });
  return page;
}

// The save's bytes (the file and its write-ahead log) as the page's file system holds them
// after start, read back from the browser's storage, as text: SQLite keeps short strings
// as they are.
async function saveText(page) {
  return page.evaluate((file) => {
    let text = '';
    for (const part of [file, `${file}-wal`]) {
      try {
        text += new TextDecoder('latin1').decode(FS.readFile(part));
      } catch {
        // not there
      }
    }
    return text;
  }, SAVE);
}

// A sound SQLite database of some other program.
function foreignDatabase() {
  const folder = mkdtempSync(path.join(tmpdir(), 'vornhelm-foreign-'));
  const file = path.join(folder, 'other.sqlite3');
  execFileSync('python3', ['-c', 'import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\n' +
    'c.execute("create table notes(id integer primary key, text)")\nc.execute("insert into notes(text) values (1)")\n' +
    'c.commit()', file]);
  const bytes = readFileSync(file);
  rmSync(folder, { recursive: true, force: true });
  return bytes;
}

// The "turn your phone" screen is up (run in the page).
function turnShown() {
  return getComputedStyle(document.getElementById('turn')).display !== 'none';
}

// A point of the 1280 x 720 stage as a point of the page (the stage is letterboxed).
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.x, y: b.y, width: b.width, height: b.height };
  });
  return [box.x + (x * box.width) / 1280, box.y + (y * box.height) / 720];
}

async function syncs(page) {
  return page.evaluate(() => window.vhSyncs || 0);
}

// The screen as the game holds it (web/look.cpp): captions, buttons, a mission's choice.
async function look(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('vhLook', 'string', [], [])));
}

// A stage point of the game's 160 x 90 grid as a point of the page.
async function gridPoint(page, gx, gy) {
  return pagePoint(page, gx * 8, gy * 8);
}

// Waits for a button showing `caption` (a full-screen ad in the way is closed as a player
// closes it) and clicks its middle with the mouse, unless `click` is false.
async function clickButton(page, caption, click = true) {
  const until = Date.now() + STEP;
  for (;;) {
    const seen = await look(page);
    if (seen.ad) {
      await page.mouse.click(...(await gridPoint(page, 80, 81.5)));
    } else {
      const b = seen.buttons.find((x) => x.caption === caption);
      if (b) {
        if (click) await page.mouse.click(...(await gridPoint(page, b.x / 2, b.y / 2)));
        return seen;
      }
    }
    if (Date.now() > until) throw new Error(`no "${caption}" button came (on screen: ${seen.texts.join(' | ')})`);
    await page.waitForTimeout(100);
  }
}

async function waitForText(page, text) {
  const until = Date.now() + STEP;
  for (;;) {
    const seen = await look(page);
    if (seen.texts.some((t) => t.includes(text))) return;
    if (Date.now() > until) throw new Error(`"${text}" never showed (on screen: ${seen.texts.join(' | ')})`);
    await page.waitForTimeout(100);
  }
}

const ENDED = /Mission (Complete|complete|Failed|failed)/;

// Campaign level 1 played with the mouse and W A S D as the window's test player plays it:
// each turn the game says where the nearest enemy in sight is drawn (the mouse goes there
// and the trigger is pulled) or which way to walk to it. Resolves with what the results
// panel says.
async function fightWithMouseAndKeys(page, seconds, shot) {
  const until = Date.now() + seconds * 1000;
  let held = new Set();
  let trigger = false;
  let seen = await look(page);
  while (!seen.texts.some((t) => ENDED.test(t)) && Date.now() < until) {
    const m = seen.mission;
    if (m) {
      const want = new Set(m.walk.split(''));
      for (const k of held) if (!want.has(k)) await page.keyboard.up(k);
      for (const k of want) if (!held.has(k)) await page.keyboard.down(k);
      held = want;
      if (m.aim) {
        await page.mouse.move(...(await gridPoint(page, m.gx, m.gy)));
        if (trigger) await page.mouse.up(); else await page.mouse.down();
        trigger = !trigger;
        if (trigger && shot) await shot();
      } else if (trigger) {
        await page.mouse.up();
        trigger = false;
      }
    }
    await page.waitForTimeout(16);
    seen = await look(page);
  }
  for (const k of held) await page.keyboard.up(k);
  if (trigger) await page.mouse.up();
  return seen.texts.find((t) => ENDED.test(t)) || `no result in ${seconds} s (on screen: ${seen.texts.join(' | ')})`;
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const ACCEPT = [830, 523];
const YELLOW = [196, 138, 0];
const NAME_FIELD = [840, 208];
const FIELD_GREY = [224, 227, 231];
const SAVE_BUTTON = [1100, 656];

const profile = mkdtempSync(path.join(tmpdir(), 'vornhelm-chromium-'));
const freshProfile = mkdtempSync(path.join(tmpdir(), 'vornhelm-chromium-'));
const phoneProfile = mkdtempSync(path.join(tmpdir(), 'vornhelm-chromium-'));
const deskProfile = mkdtempSync(path.join(tmpdir(), 'vornhelm-chromium-'));
let exported = Buffer.alloc(0);
const { server, url } = await serve(pageFolder);
let context;
try {
  context = await launch(profile);
  let page = await open(context, url);
  check(await page.evaluate(() => window.vhStarted === true), 'the game starts in the page');
  check(await page.evaluate(() => typeof window.vhPersisted === 'boolean'), 'the page asked to keep its storage');

  // First start: the privacy notice, then the profile.
  await waitForColour(page, ...ACCEPT, YELLOW, 'the privacy notice\'s Accept button');
  await page.screenshot({ path: path.join(outFolder, '1-notice.png') });
  await page.mouse.click(...ACCEPT);
  await waitForColour(page, ...NAME_FIELD, FIELD_GREY, 'the profile\'s name field');
  await page.mouse.click(...NAME_FIELD);
  await page.keyboard.type(PLAYER, { delay: 30 });
  await page.screenshot({ path: path.join(outFolder, '2-profile.png') });
  const before = await syncs(page);
  await page.mouse.click(...SAVE_BUTTON);
  // The name written and copied to the browser's storage.
  await page.waitForFunction((n) => (window.vhSyncs || 0) > n && !window.vhSyncing, before, { timeout: STEP });
  await page.waitForTimeout(500);
  await page.waitForFunction(() => !window.vhSyncing, null, { timeout: STEP });
  await page.screenshot({ path: path.join(outFolder, '3-after-save.png') });
  check((await saveText(page)).includes(PLAYER), 'the profile name is in the save');

  // A second tab while the first plays: refused with a reason.
  const second = await open(context, url);
  const refusal = await second.evaluate(() => document.getElementById('message').textContent);
  check(/already open in another tab/.test(refusal), 'a second tab is told the save is in use');
  check(await second.evaluate(() => window.vhStarted !== true), 'a second tab does not start a game');
  await second.screenshot({ path: path.join(outFolder, '4-second-tab.png') });
  await second.close();

  // Export: one SQLite file holding the name.
  await page.click('#help-open');
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: STEP }), page.click('#export')]);
  exported = readFileSync(await download.path());
  check(exported.subarray(0, 16).toString('latin1') === 'SQLite format 3\0', 'the exported save is an SQLite file');
  check(exported.toString('latin1').includes(PLAYER), 'the exported save has the profile name');

  // Damaged or foreign files are refused, and the game and its save go on.
  const refused = [
    ['not-a-save.sqlite3', Buffer.from('this is not a save, just text\n'.repeat(40))],
    ['cut-short.sqlite3', exported.subarray(0, Math.floor(exported.length / 2))],
    ['another-apps.sqlite3', foreignDatabase()],
  ];
  for (const [name, bytes] of refused) {
    await page.setInputFiles('#import-file', { name, mimeType: 'application/octet-stream', buffer: bytes });
    await page.waitForFunction((n) => document.getElementById('save-status').textContent.includes(n), name,
      { timeout: STEP });
    const said = await page.evaluate(() => document.getElementById('save-status').textContent);
    check(/was not imported/.test(said) && said.length > name.length + 60, `${name} is refused with its reason`);
    console.log(`     ${said}`);
  }
  check(await page.evaluate(() => window.vhStarted === true && !window.vhImported), 'the game goes on after a refusal');
  check((await saveText(page)).includes(PLAYER), 'the save is kept after a refusal');
  await page.screenshot({ path: path.join(outFolder, '5-import-refused.png') });
  await page.click('#help-close');

  // A reload: the save comes back from the browser's storage.
  await page.reload();
  await page.waitForFunction(() => window.vhStarted === true, null, { timeout: STEP });
  check((await saveText(page)).includes(PLAYER), 'after a reload the save still has the profile name');
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(outFolder, '6-after-reload.png') });
  await context.close();

  // A browser restart on the same profile.
  context = await launch(profile);
  page = await open(context, url);
  check((await saveText(page)).includes(PLAYER), 'after a browser restart the save still has the profile name');
  await context.close();

  // The export imported into a browser that has never played: the page starts on it.
  context = await launch(freshProfile);
  page = await open(context, url);
  check(!(await saveText(page)).includes(PLAYER), 'a fresh browser profile starts without the name');
  await page.click('#help-open');
  await Promise.all([
    page.waitForEvent('load', { timeout: STEP }),
    page.setInputFiles('#import-file', { name: 'vornhelm-save.sqlite3', mimeType: 'application/vnd.sqlite3', buffer: exported }),
  ]);
  await page.waitForFunction(() => window.vhStarted === true, null, { timeout: STEP });
  check((await saveText(page)).includes(PLAYER), 'the imported save is the one played after the page starts again');
  await page.waitForTimeout(7000);
  await page.screenshot({ path: path.join(outFolder, '7-imported.png') });

  // A save damaged in the browser's storage: the page says so, and an import still works.
  await page.evaluate((file) => new Promise((resolve) => {
    Module.ccall('vhPause', null, [], []);
    for (const part of ['-wal', '-shm']) {
      try { FS.unlink(file + part); } catch { /* not there */ }
    }
    FS.writeFile(file, 'damaged '.repeat(600));
    FS.syncfs(false, resolve);
  }), SAVE);
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: STEP });
  const damaged = await page.evaluate(() => document.getElementById('message').textContent);
  check(/damaged/.test(damaged) && /import a save/.test(damaged), 'a damaged save in the browser is named, with the way out');
  await page.screenshot({ path: path.join(outFolder, '7b-damaged.png') });
  await page.click('#help-open');
  await Promise.all([
    page.waitForEvent('load', { timeout: STEP }),
    page.setInputFiles('#import-file', { name: 'vornhelm-save.sqlite3', mimeType: 'application/vnd.sqlite3', buffer: exported }),
  ]);
  await page.waitForFunction(() => window.vhStarted === true, null, { timeout: STEP });
  check((await saveText(page)).includes(PLAYER), 'an import replaces the damaged save');
  await context.close();

  // A phone held sideways, by touch alone: a tap on Accept opens the profile.
  context = await launch(phoneProfile, { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  page = await open(context, url);
  await waitForColour(page, ...ACCEPT, YELLOW, 'the privacy notice on a phone');
  check(!(await page.evaluate(turnShown)), 'held sideways, no turn message');
  await page.touchscreen.tap(...(await pagePoint(page, ...ACCEPT)));
  const tapped = await waitForColour(page, ...NAME_FIELD, FIELD_GREY, 'the profile after a tap').then(() => true,
    (e) => { console.error(e.message); return false; });
  check(tapped, 'a tap presses a menu button');
  await page.screenshot({ path: path.join(outFolder, '8-phone-profile.png') });
  await page.setViewportSize({ width: 390, height: 844 });
  const turned = await page.waitForFunction(turnShown, null, { timeout: STEP }).then(() => true, () => false);
  check(turned, 'held upright, the phone is asked to turn');
  await page.screenshot({ path: path.join(outFolder, '9-phone-upright.png') });
  await context.close();

  // A new player on a desktop wins campaign level 1 with the mouse and keys alone.
  // Chromium's own autoplay policy, as a real page has it (headless chromium lets the
  // sound run before any click even so: the state then is printed, not checked).
  context = await launch(deskProfile, undefined, false);
  page = await open(context, url);
  const audioBefore = await page.evaluate(() => Module.SDL2?.audioContext?.state);
  console.log(`     the sound before any click: ${audioBefore}`);
  await clickButton(page, 'Accept');
  // Every buffer the game fills from then on: the loudest sample heard.
  const running = await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null, { timeout: STEP })
    .then(() => true, () => false);
  check(running, 'after the first click the sound runs');
  await page.evaluate(() => {
    window.vhLoudest = 0;
    Module.SDL2.audio.scriptProcessorNode.addEventListener('audioprocess', (e) => {
      for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
        for (const v of e.outputBuffer.getChannelData(c)) window.vhLoudest = Math.max(window.vhLoudest, Math.abs(v));
      }
    });
  });
  await clickButton(page, 'Save');
  await clickButton(page, 'Play');
  await clickButton(page, 'Campaign');
  await clickButton(page, '1');
  await clickButton(page, 'Next');
  await waitForText(page, 'Start');
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(outFolder, '10-gun-store.png') });
  await clickButton(page, 'Start');
  await clickButton(page, 'Skip');
  await page.waitForFunction(() => JSON.parse(Module.ccall('vhLook', 'string', [], [])).mission, null,
    { timeout: STEP });
  await waitForText(page, '/');
  const hud = (await look(page)).texts;
  const counter = hud.map((t) => /(\d+)\/(\d+)$/.exec(t)).find(Boolean);
  check(counter && Number(counter[2]) > 0, `the HUD counts the enemies to kill (${hud.join(' | ')})`);
  let underFire = false;
  const result = await fightWithMouseAndKeys(page, 300, async () => {
    if (underFire) return;
    underFire = true;
    await page.screenshot({ path: path.join(outFolder, '11-mission-under-fire.png') });
  });
  check(underFire && /Complete|complete/.test(result), `level 1 is won with mouse and keys (${result})`);
  const loudest = await page.evaluate(() => window.vhLoudest);
  check(loudest > 0.01, `the fight is heard (loudest sample ${loudest.toFixed(3)})`);
  const results = await clickButton(page, 'Home', false);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(outFolder, '12-mission-results.png') });
  const kills = results.texts.indexOf('Kills');
  check(counter && kills >= 0 && results.texts[kills + 1] === counter[2], `the results panel counts the kills (${results.texts.join(' | ')})`);
  await clickButton(page, 'Home');
  await clickButton(page, 'Play');
} catch (e) {
  failures.push(e.message);
  console.error('FAIL', e.message);
} finally {
  if (context) await context.close().catch(() => {});
  server.kill();
  rmSync(profile, { recursive: true, force: true });
  rmSync(freshProfile, { recursive: true, force: true });
  rmSync(phoneProfile, { recursive: true, force: true });
  rmSync(deskProfile, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`page_test: ${failures.length} failed; screenshots in ${outFolder}`);
  process.exit(1);
}
console.log(`page_test: all passed; screenshots in ${outFolder}`);
