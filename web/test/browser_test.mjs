// Drives the browser build (build/web/site) in Debian's headless Chromium:
//   node web/test/browser_test.mjs [SITE] [--figures FILE]
// 1. the page loads and draws the main menu with no console error (screenshot kept);
// 2. on a phone-sized touch screen: Start, level 1, a mode, walk with the touch
//    arrows and hold the fire pad until a robot is destroyed;
// 3. the shop buys something; a reload shows the purchase and the money spent;
// 4. a damaged IndexedDB copy recovers; storage refused still plays.
// Prints the download, the time to the first menu frame and the battle frame
// times, and "N passed, N failed" last.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = path.resolve(process.argv[2] && !process.argv[2].startsWith('--') ? process.argv[2] : path.join(root, 'build/web/site'));
const shots = path.join(path.dirname(site), 'browser_test');
fs.mkdirSync(shots, { recursive: true });
const figuresArg = process.argv.indexOf('--figures');
const figuresFile = figuresArg > 0 ? process.argv[figuresArg + 1] : path.join(shots, 'figures.json');

const results = [];
const figures = {};
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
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
  throw new Error('the test server did not start');
}

function browserArgs() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--disable-features=Translate,MediaRouter',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

async function openBrowser(options) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarch-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, args: browserArgs(), ...options,
  });
  return { context, profile };
}

function watchConsole(page, into) {
  page.on('console', (m) => {
    if (m.type() === 'error') into.push(m.text());
  });
  page.on('pageerror', (e) => into.push(String(e)));
}

async function waitForScene(page, scene, timeout = 60000) {
  await page.waitForFunction((s) => window.dunmarch && window.dunmarch.scene === s &&
    window.dunmarch.frameMs.length > 3, scene, { timeout });
}

// Touches through the DevTools protocol: a finger stays down between calls.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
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
    await this.send(this.down.size === 0 ? 'touchEnd' : 'touchEnd');
  }
  async tap(x, y, page) {
    await this.press(90, x, y);
    await page.waitForTimeout(120);
    await this.release(90);
    await page.waitForTimeout(300);
  }
}

// The design screen is 1280x720 with y up; the phone below shows it at 0.75.
const kScale = 0.75;
const at = (x, yUp) => [x * kScale, (720 - yUp) * kScale];
const kPhone = { width: 960, height: 540 };
const places = {
  start: at(640, 369),
  play: at(1065, 178),
  killMode: at(370, 335),
  shop: at(1065, 70),
  walkRight: at(289, 105),
  firePad: at(1112, 164),
  pause: at(1218, 664),
  exitBattle: at(640, 268),
  exitYes: at(520, 282),
  upgradeWithMoney: at(920, 368),
  shopBack: at(1204, 658),
};
const kFirstStartMoney = 10000;

// What the game keeps in IndexedDB: the store file's bytes.
async function storedProgress(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open('/save');
    req.onerror = () => resolve(null);
    req.onsuccess = () => {
      const db = req.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/dunmarch/progress.db');
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }));
}

function moneyIn(bytes) {
  if (!bytes) return null;
  const file = path.join(os.tmpdir(), `dunmarch-progress-${process.pid}.db`);
  fs.writeFileSync(file, Buffer.from(bytes));
  try {
    const out = execFileSync('sqlite3', [file, "SELECT value FROM kv WHERE key = 'money';"]).toString().trim();
    return out === '' ? null : Number(out);
  } finally {
    fs.rmSync(file, { force: true });
  }
}

async function main() {
  const { server, url } = await startServer();
  try {
    await menuTest(url);
    await phoneTest(url);
    await storageTests(url);
    await battleFrameTest(url);
  } finally {
    server.kill();
  }
  fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2));
  const failed = results.filter((r) => !r.ok).length;
  console.log(JSON.stringify(figures));
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

// 1. A desktop browser: the menu, no console error, the download and its time.
async function menuTest(url) {
  const { context } = await openBrowser({ viewport: { width: 1280, height: 720 } });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  watchConsole(page, errors);
  const fetched = new Map();
  page.on('response', async (r) => {
    try {
      const body = await r.body();
      fetched.set(r.url(), body);
    } catch (e) {
      // a response without a body
    }
  });
  await page.goto(url);
  await waitForScene(page, 'menu');
  const menuAt = await page.evaluate(() => window.dunmarch.menuDrawnAt);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, 'menu.png') });
  check('the page draws the main menu', menuAt > 0);
  check('no console error while loading', errors.length === 0, errors.join(' | '));
  let raw = 0;
  let gz = 0;
  for (const body of fetched.values()) {
    raw += body.length;
    gz += zlib.gzipSync(body, { level: 9 }).length;
  }
  figures.downloadBytes = raw;
  figures.downloadGzipBytes = gz;
  figures.firstMenuFrameMs = Math.round(menuAt);
  check('the download is at most 12 MB compressed', gz <= 12 * 1024 * 1024,
    `${(raw / 1048576).toFixed(1)} MB raw, ${(gz / 1048576).toFixed(1)} MB gzip`);
  await context.close();
}

// 2. and 3. A phone: touch play, a robot destroyed, the shop, a reload.
async function phoneTest(url) {
  const { context } = await openBrowser({ viewport: kPhone, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  watchConsole(page, errors);
  const cdp = await context.newCDPSession(page);
  const fingers = new Fingers(cdp);
  await page.goto(url);
  await waitForScene(page, 'menu');
  await page.waitForTimeout(500);
  await fingers.tap(...places.start, page);
  await waitForScene(page, 'levelselect', 20000).catch(() => {});
  check('a tap on Start opens the level select', await page.evaluate(() => window.dunmarch.scene) === 'levelselect');
  await page.waitForTimeout(800);
  await fingers.tap(...places.play, page);
  await page.waitForTimeout(800);
  await fingers.tap(...places.killMode, page);
  await waitForScene(page, 'maingame', 30000).catch(() => {});
  check('level 1 in the kill mode starts a battle', await page.evaluate(() => window.dunmarch.scene) === 'maingame');
  await page.waitForTimeout(3000);
  await page.screenshot({ path: path.join(shots, 'phone_battle_start.png') });
  // Walk right with the left thumb, aim and fire ahead with the right.
  const [fx, fy] = places.firePad;
  await fingers.press(1, ...places.walkRight);
  await fingers.press(2, fx + 30, fy);
  for (let i = 0; i < 30; i++) {
    await page.waitForTimeout(500);
    await fingers.move(2, fx + 30 + (i % 2), fy - (i % 3));
    if (i === 6) await fingers.release(1);
  }
  await page.screenshot({ path: path.join(shots, 'phone_battle.png') });
  await fingers.release(2);
  await page.waitForTimeout(300);
  // Out through the pause window: the battle's money goes into the store.
  await fingers.tap(...places.pause, page);
  await page.waitForTimeout(600);
  await fingers.tap(...places.exitBattle, page);
  await page.waitForTimeout(600);
  await fingers.tap(...places.exitYes, page);
  await waitForScene(page, 'levelselect', 20000).catch(() => {});
  await page.waitForTimeout(1500);
  const afterBattle = moneyIn(await storedProgress(page));
  check('walking and holding the fire pad destroys a robot (its money is kept)',
    afterBattle !== null && afterBattle > kFirstStartMoney, `money ${afterBattle}`);

  // The shop: one upgrade bought with money, then Back keeps it.
  await fingers.tap(...places.shop, page);
  await waitForScene(page, 'upgrade', 20000).catch(() => {});
  await page.waitForTimeout(1000);
  await fingers.tap(...places.upgradeWithMoney, page);
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, 'phone_shop_bought.png') });
  await fingers.tap(...places.shopBack, page);
  await waitForScene(page, 'levelselect', 20000).catch(() => {});
  await page.waitForTimeout(1500);
  const savedBytes = await storedProgress(page);
  const afterShop = moneyIn(savedBytes);
  check('the shop buys an upgrade and the money is spent',
    afterShop !== null && afterBattle !== null && afterShop < afterBattle, `money ${afterBattle} -> ${afterShop}`);
  const savedTable = tableIn(savedBytes);

  await page.reload();
  await waitForScene(page, 'menu');
  await fingers.tap(...places.start, page);
  await waitForScene(page, 'levelselect', 20000).catch(() => {});
  await page.waitForTimeout(800);
  await fingers.tap(...places.shop, page);
  await waitForScene(page, 'upgrade', 20000).catch(() => {});
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, 'phone_shop_after_reload.png') });
  const reloaded = tableIn(await storedProgress(page));
  check('after a reload the game has exactly the saved progress', reloaded !== null && reloaded === savedTable);
  check('no console error while playing', errors.length === 0, errors.join(' | '));
  await context.close();
}

function tableIn(bytes) {
  if (!bytes) return null;
  const file = path.join(os.tmpdir(), `dunmarch-progress-${process.pid}.db`);
  fs.writeFileSync(file, Buffer.from(bytes));
  try {
    return execFileSync('sqlite3', [file, 'SELECT key, value FROM kv ORDER BY key;']).toString();
  } finally {
    fs.rmSync(file, { force: true });
  }
}

// 4. A damaged copy in IndexedDB recovers from the last good one; a browser
// that refuses storage still plays and says progress is not kept.
async function storageTests(url) {
  {
    const { context } = await openBrowser({ viewport: { width: 1280, height: 720 } });
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    watchConsole(page, errors);
    await page.goto(url);
    await waitForScene(page, 'menu');
    await page.waitForTimeout(1500);
    await page.reload();  // opened cleanly with values: the good copy is made
    await waitForScene(page, 'menu');
    await page.waitForTimeout(1500);
    const good = moneyIn(await storedProgress(page));
    await page.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.open('/save');
      req.onsuccess = () => {
        const store = req.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const key = '/save/dunmarch/progress.db';
        const get = store.get(key);
        get.onsuccess = () => {
          const entry = get.result;
          const junk = new Uint8Array(entry.contents.length);
          for (let i = 0; i < junk.length; i++) junk[i] = (i * 37 + 11) & 255;
          entry.contents = junk;
          const put = store.put(entry, key);
          put.onsuccess = () => resolve();
          put.onerror = () => reject(put.error);
        };
      };
      req.onerror = () => reject(req.error);
    }));
    await page.reload();
    await waitForScene(page, 'menu');
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, 'recovered.png') });
    const recovered = moneyIn(await storedProgress(page));
    check('a damaged IndexedDB copy recovers the saved progress', good !== null && recovered === good,
      `money ${good} before, ${recovered} after`);
    check('no console error while recovering', errors.length === 0, errors.join(' | '));
    await context.close();
  }
  {
    const { context } = await openBrowser({ viewport: { width: 1280, height: 720 } });
    await context.addInitScript(() => {
      indexedDB.open = () => {
        throw new DOMException('The user denied permission to access the database.', 'SecurityError');
      };
    });
    const page = context.pages()[0] || await context.newPage();
    await page.goto(url);
    await waitForScene(page, 'menu');
    await page.waitForTimeout(800);
    await page.mouse.click(640, 720 - 369);
    await waitForScene(page, 'levelselect', 20000).catch(() => {});
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, 'storage_refused.png') });
    const st = await page.evaluate(() => window.dunmarch);
    check('with storage refused the game still plays', st.scene === 'levelselect' && st.storageRefused !== '',
      st.storageRefused);
    await context.close();
  }
}

// The battle's own frame time at 1280x720, from the game's frame timer.
async function battleFrameTest(url) {
  const { context } = await openBrowser({ viewport: { width: 1280, height: 720 } });
  const page = context.pages()[0] || await context.newPage();
  await page.goto(url + '?args=' + encodeURIComponent('--level 0 --mode 0 --seed 7'));
  await waitForScene(page, 'maingame');
  await page.waitForTimeout(4000);
  await page.evaluate(() => { window.dunmarch.frameMs = []; });
  await page.waitForTimeout(8000);
  const ms = await page.evaluate(() => window.dunmarch.frameMs);
  await page.screenshot({ path: path.join(shots, 'battle_720p.png') });
  const mean = ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length);
  figures.browserBattleFrameMs = Number(mean.toFixed(3));
  figures.browserBattleFrames = ms.length;
  check('the 720p battle runs in the browser', ms.length > 60, `${ms.length} frames, ${mean.toFixed(2)} ms each`);
  await context.close();
}

main().catch((e) => {
  console.error(e);
  console.log(`${results.filter((r) => r.ok).length} passed, ${results.filter((r) => !r.ok).length + 1} failed`);
  process.exitCode = 1;
});
