// Drives the browser build (build/web/site) in Debian's headless Chromium:
//   node web/test/browser_test.mjs [SITE] [--figures FILE] [--native-frame-ms MS]
// 1. the page loads and draws the main menu with no console error (screenshot kept);
// 2. on a phone-sized touch screen: Start, level 1, a mode, walk with the touch
//    arrows and hold the fire pad until a robot is destroyed;
// 3. the shop buys something; a reload shows the purchase and the money spent;
// 4. a damaged IndexedDB copy recovers; storage refused still plays;
// 5. a desktop browser (a fine pointer, even one that counts touch points)
//    gets the keys-and-mouse help in the first battle, a phone the touch
//    help; a real touch brings the touch set, the mouse brings its own back;
// 6. a phone held upright shows the "turn your phone" picture over a paused
//    battle, and sideways again plays on; the first tap asks for fullscreen
//    and landscape, a desktop's click for nothing;
// 7. a hidden tab pauses the battle and the sound, and shown again has lost
//    nothing.
// Waits on the game are counted in its frames (it plays a fixed time step a
// frame), so a slow machine gets as much game time as a fast one.
// Each case has its own time limit and its own browser context, closed
// whatever happens; a case stops at its first failed check and says what it
// waited for (a screenshot of that moment is kept beside the others).
// Prints the download, the time to the first menu frame and the battle frame
// times, and "N passed, N failed" last; exits 1 on any failure.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
}
const site = path.resolve(process.argv[2] && !process.argv[2].startsWith('--') ? process.argv[2] : path.join(root, 'build/web/site'));
const shots = path.join(path.dirname(site), 'browser_test');
fs.mkdirSync(shots, { recursive: true });
const figuresFile = option('--figures') || path.join(shots, 'figures.json');
const nativeFrameMs = option('--native-frame-ms') ? Number(option('--native-frame-ms')) : null;
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

const kCaseSeconds = Number(process.env.DUNMARCH_BROWSER_CASE_SECONDS || 240);
const kSceneSeconds = 60;

const results = [];
const figures = {};
// Checks count only while their case runs (not from one cut off by its time limit).
let caseRunning = false;
function record(name, ok, detail = '') {
  if (!caseRunning) return;
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// A failed check stops its case: what follows would only fail after it.
class CheckFailed extends Error {}
function check(name, ok, detail = '') {
  if (!ok) throw new CheckFailed(`${name}${detail ? ': ' + detail : ''}`);
  record(name, true, detail);
}

// --- a server on the loopback address -----------------------------------
async function startServer() {
  const port = 18000 + Math.floor(Math.random() * 2000);
  const server = spawn('python3', [path.join(root, 'web/serve.py'), site, String(port), '127.0.0.1'],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      const r = await fetch(url);
      if (r.ok) return { server, url };
    } catch (e) {
      // not up yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error(`the test server did not answer on ${url}`);
}

function browserArgs() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--disable-features=Translate,MediaRouter',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// One case: its own contexts, a time limit, everything closed at the end.
async function runCase(browser, name, body) {
  const opened = [];
  let last = null;
  const open = async (options, setup) => {
    const context = await browser.newContext(options);
    opened.push(context);
    if (setup) await setup(context);
    const page = await context.newPage();
    last = page;
    return { context, page };
  };
  let timer = null;
  const limit = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new CheckFailed(`${name}: not done within ${kCaseSeconds} s`)), kCaseSeconds * 1000);
  });
  caseRunning = true;
  try {
    await Promise.race([body(open), limit]);
  } catch (e) {
    const message = e instanceof CheckFailed ? e.message : `${name}: ${e && e.stack ? e.stack : e}`;
    record(message, false);
    if (last && !last.isClosed()) {
      const shot = path.join(shots, `failed-${name.replace(/[^a-z0-9]+/gi, '-')}.png`);
      await last.screenshot({ path: shot, timeout: 5000 }).then(() => console.log(`     (screenshot: ${shot})`),
        () => {});
    }
  } finally {
    caseRunning = false;
    clearTimeout(timer);
    for (const c of opened) await c.close().catch(() => {});
  }
}

// Errors on the game's page (the plain file the store edits use has no icon).
function watchConsole(page, into) {
  page.on('console', (m) => {
    if (m.type() === 'error' && !page.url().endsWith('.svg')) into.push(m.text());
  });
  page.on('pageerror', (e) => into.push(String(e)));
}

async function sceneOf(page) {
  return page.evaluate(() => (window.dunmarch ? window.dunmarch.scene : ''));
}

// Waits for a scene to show and draw a few frames; a page that failed says why.
async function waitForScene(page, scene, what, seconds = kSceneSeconds) {
  try {
    await page.waitForFunction((s) => (window.dunmarch && window.dunmarch.failed !== '') ||
      (window.dunmarch && window.dunmarch.scene === s && window.dunmarch.frameMs.length > 3),
    scene, { timeout: seconds * 1000, polling: 100 });
  } catch (e) {
    check(what, false, `the "${scene}" scene did not show within ${seconds} s (showing "${await sceneOf(page)}")`);
  }
  const failed = await page.evaluate(() => window.dunmarch.failed);
  if (failed !== '') check(what, false, `the page says: ${failed}`);
  record(what, true);
}

// The frames the game has drawn so far.
async function framesOf(page) {
  return page.evaluate(() => (window.dunmarch ? window.dunmarch.frames : 0));
}

// Waits until `test(state, arg)` holds in the page, for at most `frames` of
// the game's frames; says whether it held.
async function waitForGame(page, test, arg, frames) {
  const from = await framesOf(page);
  const handle = await page.waitForFunction(({ body, arg, until }) => {
    const s = window.dunmarch;
    // eslint-disable-next-line no-new-func
    const held = new Function('s', 'arg', 'return (' + body + ')(s, arg);')(s, arg);
    return held ? 'held' : (s.frames >= until ? 'not' : false);
  }, { body: test.toString(), arg, until: from + frames }, { timeout: kCaseSeconds * 1000, polling: 50 });
  return (await handle.jsonValue()) === 'held';
}

async function waitFrames(page, frames) {
  await waitForGame(page, () => false, null, frames);
}

// How far the screen is from each picture, over the picture's opaque pixels
// (mean difference per colour channel, 0 to 255), both scaled to one size.
// The pictures are the game's own art files, read here from the build.
const kArt = path.join(path.dirname(site), 'art');
async function distancesTo(page, pictures) {
  const shot = (await page.screenshot()).toString('base64');
  const art = {};
  for (const [name, file] of Object.entries(pictures)) {
    art[name] = 'data:image/png;base64,' + fs.readFileSync(path.join(kArt, file)).toString('base64');
  }
  return page.evaluate(async ({ shot, art }) => {
    const w = 320;
    const h = 180;
    const pixels = (src) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        const g = canvas.getContext('2d');
        g.drawImage(image, 0, 0, w, h);
        resolve(g.getImageData(0, 0, w, h).data);
      };
      image.onerror = () => reject(new Error('a picture did not decode'));
      image.src = src;
    });
    const screen = await pixels('data:image/png;base64,' + shot);
    const out = {};
    for (const [name, src] of Object.entries(art)) {
      const a = await pixels(src);
      let sum = 0;
      let n = 0;
      for (let i = 0; i < a.length; i += 4) {
        if (a[i + 3] < 240) continue;
        sum += Math.abs(a[i] - screen[i]) + Math.abs(a[i + 1] - screen[i + 1]) + Math.abs(a[i + 2] - screen[i + 2]);
        n += 3;
      }
      out[name] = n > 0 ? Math.round((10 * sum) / n) / 10 : 255;
    }
    return out;
  }, { shot, art });
}

// Which of the first battle's help pages (the touch one or the keys-and-mouse
// one) the screen shows: the one it matches closely while the other is far.
async function helpShown(page, pageNumber) {
  const d = await distancesTo(page, {
    touch: `ui/help_page${pageNumber}_en.png`,
    desktop: `ui/help_page${pageNumber}_desktop_en.png`,
  });
  const detail = `distance to the touch page ${d.touch}, to the keys-and-mouse page ${d.desktop}`;
  if (d.touch < 25 && d.desktop > 2 * d.touch) return { shown: 'touch', detail };
  if (d.desktop < 25 && d.touch > 2 * d.desktop) return { shown: 'desktop', detail };
  return { shown: 'neither', detail };
}

async function checkHelp(page, pageNumber, wanted, what) {
  const { shown, detail } = await helpShown(page, pageNumber);
  await page.screenshot({ path: path.join(shots, `${what.replace(/[^a-z0-9]+/gi, '_')}.png`) });
  check(what, shown === wanted, `${shown} shown; ${detail}`);
}

// Touches through the DevTools protocol: a finger stays down between calls,
// and each event lists every finger still on the screen.
class Fingers {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
    this.down = new Map();
  }
  async send(type) {
    const touchPoints = [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.send('touchStart');
  }
  async move(id, x, y) {
    this.down.set(id, { x, y });
    await this.send('touchMove');
  }
  async release(id) {
    this.down.delete(id);
    await this.send('touchEnd');
  }
  async tap([x, y]) {
    await this.press(90, x, y);
    await this.page.waitForTimeout(120);
    await this.release(90);
    await this.page.waitForTimeout(400);
  }
}

// The design screen is 1280x720 with y up; the phone below shows it at 0.75.
const kScale = 0.75;
const at = (x, yUp) => [x * kScale, (720 - yUp) * kScale];
const kPhone = { width: 960, height: 540 };
const places = {
  start: at(640, 369),
  help: at(640, 360),
  play: at(1065, 178),
  killMode: at(370, 335),
  shop: at(1065, 70),
  walkRight: at(289, 105),
  firePad: at(1112, 164),
  pause: at(1218, 664),
  resume: at(640, 388),
  exitBattle: at(640, 268),
  exitYes: at(520, 282),
  upgradeWithMoney: at(920, 368),
  shopBack: at(1204, 658),
};
const kFirstStartMoney = 10000;
const kStore = '/save/dunmarch/progress.db';

// What the game keeps in IndexedDB: the store file and its write-ahead log.
async function storedFiles(page) {
  return page.evaluate((store) => new Promise((resolve) => {
    const req = indexedDB.open('/save');
    req.onerror = () => resolve(null);
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        resolve(null);
        return;
      }
      const files = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          resolve(files[''] ? files : null);
          return;
        }
        const key = String(c.key);
        const side = key.slice(store.length);
        if (key.startsWith(store) && (side === '' || side === '-wal') && c.value.contents) {
          files[side] = Array.from(c.value.contents);
        }
        c.continue();
      };
      cursor.onerror = () => resolve(null);
    };
  }), kStore);
}

// Runs `use` on a folder holding the stored files as the game names them.
function inStoreFolder(files, use) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarch-progress-'));
  try {
    for (const [side, bytes] of Object.entries(files)) {
      fs.writeFileSync(path.join(dir, 'progress.db' + side), Buffer.from(bytes));
    }
    return use(path.join(dir, 'progress.db'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Reads the stored progress with Debian's sqlite3: every key and value, or
// null when IndexedDB holds no readable store.
function storedTable(files) {
  if (!files) return null;
  return inStoreFolder(files, (file) => {
    let out;
    try {
      out = execFileSync('sqlite3', ['-separator', '=', file, 'SELECT key, value FROM kv ORDER BY key;'],
        { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
    } catch (e) {
      return null;
    }
    const table = new Map();
    for (const line of out.split('\n')) {
      const eq = line.indexOf('=');
      if (eq > 0) table.set(line.slice(0, eq), line.slice(eq + 1));
    }
    return table;
  });
}

async function storedMoney(page) {
  const table = storedTable(await storedFiles(page));
  return table && table.has('money') ? Number(table.get('money')) : null;
}

function same(a, b) {
  return a !== null && b !== null && JSON.stringify([...a]) === JSON.stringify([...b]);
}

// Waits until the stored money meets the test (the copy to IndexedDB follows
// the game's commit by a moment).
async function waitForMoney(page, test, seconds = 10) {
  let money = null;
  for (let i = 0; i < seconds * 4; i++) {
    money = await storedMoney(page);
    if (test(money)) return money;
    await page.waitForTimeout(250);
  }
  return money;
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`browser_test: no built page at ${site} (tools/web.sh builds it)`);
    process.exit(2);
  }
  if (!fs.existsSync(chromiumPath)) {
    console.error(`browser_test: no Chromium at ${chromiumPath} (Debian's chromium package)`);
    process.exit(2);
  }
  const { server, url } = await startServer();
  let browser = null;
  // Whatever goes wrong, the browser and the server go with this process.
  const stop = () => {
    if (browser) browser.close().catch(() => {});
    server.kill();
  };
  process.once('SIGINT', () => { stop(); process.exit(130); });
  process.once('SIGTERM', () => { stop(); process.exit(143); });
  try {
    browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: browserArgs() });
    await runCase(browser, 'menu', (open) => menuTest(open, url));
    await runCase(browser, 'phone', (open) => phoneTest(open, url));
    await runCase(browser, 'damaged save', (open) => damagedSaveTest(open, url));
    await runCase(browser, 'storage refused', (open) => storageRefusedTest(open, url));
    await runCase(browser, 'desktop help', (open) => desktopHelpTest(open, url));
    await runCase(browser, 'phone upright', (open) => portraitTest(open, url));
    await runCase(browser, 'hidden tab', (open) => hiddenTabTest(open, url));
    await runCase(browser, 'battle frame', (open) => battleFrameTest(open, url));
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.kill();
  }
  fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2));
  const failed = results.filter((r) => !r.ok).length;
  console.log(JSON.stringify(figures));
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

// 1. A desktop browser: the menu, no console error, the download and its time.
async function menuTest(open, url) {
  const { page } = await open({ viewport: { width: 1280, height: 720 } });
  const errors = [];
  watchConsole(page, errors);
  const bodies = [];
  page.on('response', (r) => {
    bodies.push(r.body().catch(() => null));
  });
  await page.goto(url);
  await waitForScene(page, 'menu', 'the page draws the main menu');
  const menuAt = await page.evaluate(() => window.dunmarch.menuDrawnAt);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, 'menu.png') });
  check('the main menu frame is timed', menuAt > 0, `${Math.round(menuAt)} ms after navigation`);
  figures.firstMenuFrameMs = Math.round(menuAt);
  check('no console error while loading', errors.length === 0, errors.join(' | '));
  let raw = 0;
  let gz = 0;
  for (const body of await Promise.all(bodies)) {
    if (!body) continue;
    raw += body.length;
    gz += zlib.gzipSync(body, { level: 9 }).length;
  }
  figures.downloadBytes = raw;
  figures.downloadGzipBytes = gz;
  check('the download is at most 12 MB compressed', gz > 0 && gz <= 12 * 1024 * 1024,
    `${(raw / 1048576).toFixed(1)} MB raw, ${(gz / 1048576).toFixed(1)} MB gzip`);
}

// Notes each request for fullscreen and for an orientation lock (and lets it
// through), so a test sees what the page asked the browser for.
function watchRequests(context) {
  return context.addInitScript(() => {
    window.dmRequests = [];
    const fullscreen = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...args) {
      const asked = { what: 'fullscreen', root: this === document.documentElement, settled: '' };
      window.dmRequests.push(asked);
      const p = fullscreen.apply(this, args);
      p.then(() => { asked.settled = 'granted'; }, () => { asked.settled = 'refused'; });
      return p;
    };
    if (screen.orientation && screen.orientation.lock) {
      const lock = screen.orientation.lock.bind(screen.orientation);
      screen.orientation.lock = (kind) => {
        window.dmRequests.push({ what: 'lock', kind });
        return lock(kind);
      };
    }
  });
}

async function phone(open, viewport = kPhone) {
  const { context, page } = await open({ viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    watchRequests);
  const cdp = await context.newCDPSession(page);
  return { page, cdp, fingers: new Fingers(cdp, page) };
}

// A battle of the first level for a returning player (no help pages), from
// the address; `hand` gives the page its first gesture afterwards.
async function battleFromAddress(page, url, what) {
  await page.goto(url);
  await waitForScene(page, 'menu', `${what}: a first start draws the main menu`);
  const stored = await waitForMoney(page, (m) => m === kFirstStartMoney);
  check(`${what}: the first start is stored`, stored === kFirstStartMoney, `money ${stored}`);
  await editStoredFiles(page, url, { '': withValue(await storedFiles(page), 'RetardLookPlayTut', 1), '-wal': null });
  await page.goto(url + '?args=' + encodeURIComponent('--level 0 --mode 0 --seed 7'));
  await waitForScene(page, 'maingame', `${what}: a battle starts from the address`);
}

// Whether game time runs: the scene's clock moves over some frames.
async function gameTimeRuns(page, frames = 30) {
  const before = await page.evaluate(() => window.dunmarch.sceneSeconds);
  await waitFrames(page, frames);
  const after = await page.evaluate(() => window.dunmarch.sceneSeconds);
  return { runs: after > before, before, after };
}

// From the main menu to the level select; the first visit shows two help pages.
async function toLevelSelect(page, fingers) {
  await page.waitForTimeout(500);
  await fingers.tap(places.start);
  await waitForScene(page, 'levelselect', 'a tap on Start opens the level select', 20);
  await page.waitForTimeout(800);
}

// 2. and 3. A phone: touch play, a robot destroyed, the shop, a reload.
async function phoneTest(open, url) {
  const { page, fingers } = await phone(open);
  const errors = [];
  watchConsole(page, errors);
  await page.goto(url);
  await waitForScene(page, 'menu', 'the phone page draws the main menu');
  check('a touch screen starts on the touch controls', await page.evaluate(() => document.body.classList.contains('touch')));
  await toLevelSelect(page, fingers);
  await fingers.tap(places.help);
  await fingers.tap(places.help);
  await fingers.tap(places.play);
  await page.waitForTimeout(600);
  await fingers.tap(places.killMode);
  await waitForScene(page, 'maingame', 'level 1 in the kill mode starts a battle', 30);
  await waitFrames(page, 60);
  // The first battle explains the controls first, for the hand in use.
  await checkHelp(page, 1, 'touch', 'a phone shows the touch help in its first battle');
  // Taps in the middle turn its pages.
  for (let i = 0; i < 4; i++) await fingers.tap(places.help);
  await waitFrames(page, 30);
  await page.screenshot({ path: path.join(shots, 'phone_battle_start.png') });
  // Walk right with the left thumb a few seconds of game time, aiming and
  // firing ahead with the right, and keep firing until a robot goes down: up
  // to a minute of game time, however slowly the machine draws it.
  const [fx, fy] = places.firePad;
  await fingers.press(1, ...places.walkRight);
  await fingers.press(2, fx + 30, fy);
  await waitFrames(page, 200);
  await fingers.release(1);
  const kills = await waitForGame(page, (st) => (st.facts.kills || 0) > 0, null, 3600);
  await page.screenshot({ path: path.join(shots, 'phone_battle.png') });
  const stated = await page.evaluate(() => window.dunmarch.facts.kills);
  check('walking and holding the fire pad destroys a robot', kills, `${stated} destroyed`);
  await fingers.release(2);
  await page.waitForTimeout(300);
  // Out through the pause window: the battle's money goes into the store.
  await fingers.tap(places.pause);
  await page.waitForTimeout(600);
  await fingers.tap(places.exitBattle);
  await page.waitForTimeout(600);
  await fingers.tap(places.exitYes);
  await waitForScene(page, 'levelselect', 'the pause window leaves the battle', 20);
  const afterBattle = await waitForMoney(page, (m) => m !== null && m > kFirstStartMoney);
  check('walking and holding the fire pad destroys a robot (its money is kept)',
    afterBattle !== null && afterBattle > kFirstStartMoney, `money ${kFirstStartMoney} -> ${afterBattle}`);

  // The shop: one upgrade bought with money, then Back keeps it.
  await page.waitForTimeout(800);
  await fingers.tap(places.shop);
  await waitForScene(page, 'upgrade', 'the shop opens', 20);
  await page.waitForTimeout(1000);
  await fingers.tap(places.upgradeWithMoney);
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, 'phone_shop_bought.png') });
  await fingers.tap(places.shopBack);
  await waitForScene(page, 'levelselect', 'Back leaves the shop', 20);
  const afterShop = await waitForMoney(page, (m) => m !== null && m < afterBattle);
  check('the shop buys an upgrade and the money is spent', afterShop !== null && afterShop < afterBattle,
    `money ${afterBattle} -> ${afterShop}`);
  const saved = storedTable(await storedFiles(page));

  await page.reload();
  await waitForScene(page, 'menu', 'the reloaded page draws the main menu');
  await fingers.tap(places.start);
  await waitForScene(page, 'levelselect', 'after the reload Start opens the level select', 20);
  await page.waitForTimeout(800);
  await fingers.tap(places.shop);
  await waitForScene(page, 'upgrade', 'after the reload the shop opens', 20);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, 'phone_shop_after_reload.png') });
  const reloaded = storedTable(await storedFiles(page));
  check('after a reload the game has exactly the saved progress', same(reloaded, saved),
    reloaded ? `money ${reloaded.get('money')}` : 'nothing stored');
  check('no console error while playing', errors.length === 0, errors.join(' | '));
}

// Changes what IndexedDB keeps while no game runs: from a plain file of the
// same site, so the game's copy on leaving cannot write over the change.
async function editStoredFiles(page, url, edit) {
  await page.goto(url + 'turn-phone.svg');
  await page.evaluate(({ store, edit }) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/save');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const tx = req.result.transaction('FILE_DATA', 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      for (const [side, bytes] of Object.entries(edit)) {
        const key = store + side;
        if (bytes === null) {
          files.delete(key);
          continue;
        }
        const get = files.get(key);
        get.onsuccess = () => {
          const entry = get.result || { mode: 33206 };
          entry.contents = new Uint8Array(bytes);
          entry.timestamp = new Date();
          files.put(entry, key);
        };
      }
    };
  }), { store: kStore, edit });
}

// The stored progress with one value set, as one plain store file.
function withValue(files, key, value) {
  return inStoreFolder(files, (file) => {
    execFileSync('sqlite3', [file, `INSERT OR REPLACE INTO kv (key, value) VALUES ('${key}', ${Number(value)});`,
      'PRAGMA journal_mode=DELETE;'], { stdio: ['ignore', 'ignore', 'pipe'] });
    return Array.from(fs.readFileSync(file));
  });
}

// 4. A damaged copy in IndexedDB recovers from the last good one.
async function damagedSaveTest(open, url) {
  const { page } = await open({ viewport: { width: 1280, height: 720 } });
  const errors = [];
  watchConsole(page, errors);
  await page.goto(url);
  await waitForScene(page, 'menu', 'a first start draws the main menu');
  const first = await waitForMoney(page, (m) => m === kFirstStartMoney);
  check('a first start keeps its money in IndexedDB', first === kFirstStartMoney, `money ${first}`);
  // Progress unlike a first start's, so recovering it differs from starting over.
  const kSaved = 23456;
  const saved = withValue(await storedFiles(page), 'money', kSaved);
  await editStoredFiles(page, url, { '': saved, '-wal': null, '.good': null });
  await page.goto(url);  // opened cleanly with values: the good copy is made
  await waitForScene(page, 'menu', 'the page with the saved progress draws the main menu');
  const good = await waitForMoney(page, (m) => m === kSaved);
  check('the saved progress is what the game reads', good === kSaved, `money ${good}`);
  await page.waitForTimeout(1500);
  const before = storedTable(await storedFiles(page));
  // The store and its log turn to junk of their own sizes (at least a page);
  // the good copy beside them stays.
  const files = await storedFiles(page);
  const junk = (n) => Array.from({ length: Math.max(4096, n) }, (_, i) => (i * 37 + 11) & 255);
  await editStoredFiles(page, url, { '': junk(files[''].length), '-wal': junk(files['-wal'] ? files['-wal'].length : 0) });
  check('the damage is in IndexedDB', storedTable(await storedFiles(page)) === null);
  await page.goto(url);
  await waitForScene(page, 'menu', 'the page with a damaged save draws the main menu');
  const recoveredMoney = await waitForMoney(page, (m) => m === kSaved);
  await page.screenshot({ path: path.join(shots, 'recovered.png') });
  const recovered = storedTable(await storedFiles(page));
  check('a damaged IndexedDB copy recovers the saved progress', same(recovered, before),
    `money ${kSaved} before, ${recoveredMoney} after`);
  const notice = await page.evaluate(() => window.dunmarch.notice);
  check('a recovered store plays on and says nothing is wrong with saving', notice === '', notice);
  check('no console error while recovering', errors.length === 0, errors.join(' | '));
}

// A browser that refuses storage still plays and says progress is not kept.
async function storageRefusedTest(open, url) {
  const { page } = await open({ viewport: { width: 1280, height: 720 } }, (context) => context.addInitScript(() => {
    indexedDB.open = () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  }));
  await page.goto(url);
  await waitForScene(page, 'menu', 'with storage refused the main menu shows');
  await page.waitForTimeout(800);
  await page.mouse.click(640, 720 - 369);
  await waitForScene(page, 'levelselect', 'with storage refused a click on Start opens the level select', 20);
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, 'storage_refused.png') });
  const { storageRefused, notice } = await page.evaluate(() => window.dunmarch);
  check('with storage refused the page knows progress is not kept', storageRefused !== '', storageRefused);
  check('with storage refused the top of the screen says progress is not kept',
    /progress won't be saved/.test(notice), notice);
}

// 5. A desktop browser whose mouse is its main pointer, though it counts
// touch points (a laptop with a touch screen; headless and some desktop
// browsers say so too): the first battle explains the keys and mouse. A real
// touch brings the touch set and its help; the mouse moving brings back its own.
async function desktopHelpTest(open, url) {
  const { context, page } = await open({ viewport: { width: 1280, height: 720 } }, async (c) => {
    await watchRequests(c);
    await c.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 10 });
    });
  });
  const errors = [];
  watchConsole(page, errors);
  await page.goto(url);
  await waitForScene(page, 'menu', 'a desktop with touch points draws the main menu');
  const fine = await page.evaluate(() => window.matchMedia('(pointer: fine)').matches && navigator.maxTouchPoints === 10);
  check('the desktop has a fine pointer and counts touch points', fine);
  const click = async ([x, y]) => {
    await page.mouse.click(x / kScale, y / kScale);
    await waitFrames(page, 20);
  };
  await waitFrames(page, 20);
  await click(places.start);
  await waitForScene(page, 'levelselect', 'a click on Start opens the level select', 20);
  await waitFrames(page, 40);
  await click(places.help);
  await click(places.help);
  await click(places.play);
  await click(places.killMode);
  await waitForScene(page, 'maingame', 'a click on the kill mode starts the first battle', 30);
  await waitFrames(page, 60);
  await checkHelp(page, 1, 'desktop', 'the desktop shows the keys-and-mouse help in its first battle');
  const asked = await page.evaluate(() => window.dmRequests);
  check('a desktop\'s clicks ask for no fullscreen', asked.length === 0, JSON.stringify(asked));
  // A finger on the screen: the touch set, and its help (the tap turns the page).
  const cdp = await context.newCDPSession(page);
  const fingers = new Fingers(cdp, page);
  await fingers.tap(places.help);
  await waitFrames(page, 20);
  await checkHelp(page, 2, 'touch', 'a touch on the desktop brings the touch help');
  await page.mouse.move(300, 300);
  await page.mouse.move(320, 310);
  await waitFrames(page, 20);
  await checkHelp(page, 2, 'desktop', 'the mouse moving brings the keys-and-mouse help back');
  check('no console error on the desktop', errors.length === 0, errors.join(' | '));
}

// 6. A phone held upright: the picture asking to turn it, over a battle that
// waits; sideways again the battle fills the screen and plays on. The first
// tap asks for fullscreen and, once granted, for landscape.
async function portraitTest(open, url) {
  const { page, fingers } = await phone(open);
  const errors = [];
  watchConsole(page, errors);
  await battleFromAddress(page, url, 'the phone');
  await waitFrames(page, 30);
  check('the page asks for nothing before a tap', (await page.evaluate(() => window.dmRequests)).length === 0);
  await fingers.tap(at(640, 600));
  await waitFrames(page, 30);
  const asked = await page.evaluate(() => window.dmRequests);
  const full = asked.filter((r) => r.what === 'fullscreen');
  check('the first tap asks for fullscreen, for the whole page, once', full.length === 1 && full[0].root,
    JSON.stringify(asked));
  const locks = asked.filter((r) => r.what === 'lock');
  check('fullscreen granted, landscape is asked for; refused, nothing more',
    full[0].settled === 'granted' ? locks.length === 1 && locks[0].kind === 'landscape' : locks.length === 0,
    JSON.stringify(asked));
  await fingers.tap(at(640, 600));
  check('a second tap asks for no more', (await page.evaluate(() => window.dmRequests.length)) === asked.length);
  check('sideways, the battle plays', (await gameTimeRuns(page)).runs);

  await page.setViewportSize({ width: kPhone.height, height: kPhone.width });
  await waitFrames(page, 20);
  await page.screenshot({ path: path.join(shots, 'phone_upright.png') });
  const upright = await page.evaluate(() => {
    const turn = document.getElementById('turn');
    const middle = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    const corner = document.elementFromPoint(4, 4);
    return { covers: turn.contains(middle) && turn.contains(corner), said: turn.innerText.trim() };
  });
  check('upright, the "turn your phone" picture covers the screen', upright.covers, upright.said);
  // The screen's corner is the picture's plain background, not the battle's sky.
  const corner = await page.screenshot({ clip: { x: 0, y: 0, width: 8, height: 8 } });
  const cornerColour = await page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = 1;
    c.height = 1;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0, 1, 1);
    return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, corner.toString('base64'));
  const [r, g, b] = cornerColour;
  check('upright, the corner shows the picture\'s background', Math.abs(r - 0x10) + Math.abs(g - 0x14) + Math.abs(b - 0x18) < 12,
    `rgb ${cornerColour.join(',')}`);
  const waiting = await gameTimeRuns(page);
  check('upright, the battle waits', !waiting.runs, `game time ${waiting.before} -> ${waiting.after}`);
  const kills = await page.evaluate(() => window.dunmarch.facts.kills);

  await page.setViewportSize(kPhone);
  await waitFrames(page, 20);
  const sideways = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return { shown: document.elementFromPoint(innerWidth / 2, innerHeight / 2) === canvas,
      canvas: [canvas.width, canvas.height], window: [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio],
      scene: window.dunmarch.scene, kills: window.dunmarch.facts.kills };
  });
  check('sideways again, the battle fills the screen at its pixels',
    sideways.shown && sideways.canvas[0] === sideways.window[0] && sideways.canvas[1] === sideways.window[1],
    `canvas ${sideways.canvas.join('x')}, window ${sideways.window.join('x')}`);
  check('sideways again, the same battle', sideways.scene === 'maingame' && sideways.kills === kills,
    `${sideways.scene}, ${sideways.kills} destroyed`);
  // It waits in its pause window, as after the desktop's window lost focus.
  await fingers.tap(places.resume);
  await page.screenshot({ path: path.join(shots, 'phone_sideways_again.png') });
  const again = await gameTimeRuns(page);
  check('Resume plays on', again.runs, `game time ${again.before} -> ${again.after}`);
  check('no console error turning the phone', errors.length === 0, errors.join(' | '));
}

// 7. A hidden tab (the page told it is hidden, then frozen as a background
// tab is): the battle and the sound pause, and nothing is lost on return.
async function hiddenTabTest(open, url) {
  const { context, page } = await open({ viewport: { width: 1280, height: 720 } });
  const errors = [];
  watchConsole(page, errors);
  await battleFromAddress(page, url, 'the hidden tab');
  // A key is the gesture that lets the sound start.
  await page.keyboard.down('d');
  await waitFrames(page, 60);
  await page.keyboard.up('d');
  await waitFrames(page, 10);
  const sound = () => page.evaluate(() => {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    return audio ? audio.state : 'none';
  });
  check('shown, the sound plays', (await sound()) === 'running', await sound());
  check('shown, the battle plays', (await gameTimeRuns(page)).runs);
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  await waitFrames(page, 10);
  const before = await page.evaluate(() => ({ t: window.dunmarch.sceneSeconds, kills: window.dunmarch.facts.kills }));
  const hiddenTime = await gameTimeRuns(page, 40);
  check('hidden, the battle waits', !hiddenTime.runs, `game time ${hiddenTime.before} -> ${hiddenTime.after}`);
  check('hidden, the sound holds', (await sound()) === 'suspended', await sound());
  // The browser freezes a background tab: no frames, no timers.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  await page.waitForTimeout(1500);
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  await hide(false);
  await waitFrames(page, 20);
  const after = await page.evaluate(() => ({ t: window.dunmarch.sceneSeconds, kills: window.dunmarch.facts.kills,
    scene: window.dunmarch.scene }));
  check('shown again, the same battle where it was', after.scene === 'maingame' && after.kills === before.kills &&
    Math.abs(after.t - before.t) < 0.05, `${after.scene}: ${before.t} s -> ${after.t} s, ${after.kills} destroyed`);
  check('shown again, the sound plays', (await sound()) === 'running', await sound());
  await page.screenshot({ path: path.join(shots, 'hidden_tab_back.png') });
  // It waits in its pause window, as after the desktop's window lost focus.
  await page.keyboard.press('Escape');
  const again = await gameTimeRuns(page);
  check('Escape plays on', again.runs, `game time ${again.before} -> ${again.after}`);
  check('no console error hiding the tab', errors.length === 0, errors.join(' | '));
}

// The battle's own frame time at 1280x720, from the game's frame timer: the
// first level with seed 7, for a returning player (no help page), as the
// native battle frame benchmark runs it.
async function battleFrameTest(open, url) {
  const { page } = await open({ viewport: { width: 1280, height: 720 } });
  await page.goto(url);
  await waitForScene(page, 'menu', 'a first start for the battle draws the main menu');
  const stored = await waitForMoney(page, (m) => m === kFirstStartMoney);
  check('the first start is stored', stored === kFirstStartMoney, `money ${stored}`);
  await editStoredFiles(page, url, { '': withValue(await storedFiles(page), 'RetardLookPlayTut', 1), '-wal': null });
  await page.goto(url + '?args=' + encodeURIComponent('--level 0 --mode 0 --seed 7'));
  await waitForScene(page, 'maingame', 'a battle starts from the address');
  await page.waitForTimeout(4000);
  const from = await page.evaluate(() => {
    window.dunmarch.frameMs = [];
    return performance.now();
  });
  await page.waitForTimeout(8000);
  const { ms, to } = await page.evaluate(() => ({ ms: window.dunmarch.frameMs, to: performance.now() }));
  // Frames shown per second: the game's work and the browser's drawing of it.
  figures.browserBattleFramesPerSecond = Number((ms.length / ((to - from) / 1000)).toFixed(1));
  await page.screenshot({ path: path.join(shots, 'battle_720p.png') });
  const mean = ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length);
  figures.browserBattleFrameMs = Number(mean.toFixed(3));
  figures.browserBattleFrames = ms.length;
  if (nativeFrameMs !== null) {
    figures.nativeBattleFrameMs = nativeFrameMs;
    figures.browserToNative = Number((mean / nativeFrameMs).toFixed(2));
  }
  check('the 720p battle runs in the browser', ms.length > 60, `${ms.length} frames, ${mean.toFixed(2)} ms each`);
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  const passed = results.filter((r) => r.ok).length;
  console.log(`${passed} passed, ${results.length - passed + 1} failed`);
  process.exitCode = 1;
});
