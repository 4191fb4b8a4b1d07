// Plays the browser build in Debian's Chromium, headless, through real input
// events (the DevTools protocol, puppeteer-core), against the Linux game:
//   - the page starts and draws the menu: its frame at a step is the native
//     --headless --screenshot of the same step;
//   - START GAME clicked, the letter read, keys walk the player, a shot fired,
//     all recorded by the page and replayed natively to the same state;
//   - Web Audio runs after the first click, a focus loss pauses;
//   - a changed setting survives a reload (IndexedDB) and the game reads it;
//   - a missing recording is said on the page;
//   - an hour's run continued from its journal, then its last 20 s watched:
//     the page draws and answers while it plays the run again unseen, and
//     ends where the Linux game takes its recording;
//   - every replay given (the golden ones, the long soak games) ends on the
//     checksum the Linux game gives, and how fast.
//
//   node web-test.mjs --site DIR --native GAME --modules DIR --out DIR
//                     [--hour RECORDING --hour-over STEP] REPLAY...
// Prints "ok"/"FAIL" a check and "N passed, N failed" last; exit 1 on a failure.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';

const opts = { replays: [] };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a.startsWith('--')) opts[a.slice(2)] = process.argv[++i];
  else opts.replays.push(path.resolve(a));
}
for (const need of ['site', 'native', 'modules', 'out']) {
  if (!opts[need]) { console.error(`web-test: --${need} is missing`); process.exit(2); }
}
const { default: puppeteer } = await import(path.join(path.resolve(opts.modules), 'puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));
fs.mkdirSync(opts.out, { recursive: true });

let passed = 0, failed = 0;
const figures = [];
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
const figure = (text) => { figures.push(text); console.log('     ' + text); };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game natively, as the tests compare with it.
function native(args) {
  const started = process.hrtime.bigint();
  let out = '', code = 0;
  try {
    out = execFileSync(opts.native, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'],
                                            env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  } catch (e) { out = String(e.stdout || ''); code = e.status; }
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  const m = /checksum ([0-9a-f]{16})/.exec(out);
  return { checksum: m ? m[1] : null, code, ms };
}

const extra = {};
const replayUrls = new Map();
for (const r of opts.replays) {
  const url = '/replays/' + replayUrls.size + '/' + path.basename(r);
  extra[url] = r;
  replayUrls.set(r, url);
}
const server = await serve(opts.site, 0, extra);
const userDirs = [];
async function launch() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nightacre-chromium-'));
  userDirs.push(dir);
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // A hidden headless page would get no frames at all.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-dev-shm-usage'];  // a small /dev/shm (containers) would crash its pages
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: opts.chromium || '/usr/bin/chromium', headless: true,
                            args, userDataDir: dir, protocolTimeout: 600000 });
}
async function open(browser, query, width = 1280, height = 720, before = null, density = 1) {
  const page = await browser.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('pageerror: ' + e.message));
  await page.setViewport({ width, height, deviceScaleFactor: density });
  await page.goto(server.url + query);
  return page;
}
async function until(page, what, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    console.log(`     waited ${timeout / 1000} s for ${what}; the page said:\n       ` +
                page.logs.slice(-8).join('\n       '));
    return false;
  }
}
const state = (page) => page.evaluate(() => ({
  step: nightacrePage.step(), room: nightacrePage.room(), exit: nightacrePage.exitCode,
  failed: nightacrePage.failed }));
const untilStep = (page, n) => until(page, `step ${n}`, (k) => nightacrePage.step() >= k, n);
const untilRoom = (page, r) => until(page, r, (name) => nightacrePage.room() === name, r);
const untilExit = (page, timeout) =>
  until(page, 'the end of the run', () => nightacrePage.exitCode !== null, undefined, timeout);
async function output(page, name, file) {
  const b64 = await page.evaluate((n) => {
    const bytes = nightacrePage.output(n);
    if (!bytes) return null;
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(s);
  }, name);
  if (b64 === null) return null;
  fs.writeFileSync(file, Buffer.from(b64, 'base64'));
  return file;
}
// Where room pixel (x, y) lands in a page of w x h: the game's own placement.
function toPage(x, y, w, h) {
  const cw = 960, ch = 512;
  let pw, ph;
  const whole = Math.min(Math.floor(w / cw), Math.floor(h / ch));
  if (whole >= 2) { pw = cw * whole; ph = ch * whole; }
  else if (w * ch <= h * cw) { pw = w; ph = Math.max(1, Math.round(w * ch / cw)); }
  else { ph = h; pw = Math.max(1, Math.round(h * cw / ch)); }
  const ox = Math.floor((w - pw) / 2), oy = Math.floor((h - ph) / 2);
  return [ox + (x + 0.5) * pw / cw, oy + (y + 0.5) * ph / ch];
}
// The share of pixels that differ by more than `tolerance` in a channel, two PNGs compared in the page.
// `skip`, a rectangle {x0, y0, x1, y1} of picture pixels, is left out.
async function pictureDifference(page, fileA, fileB, tolerance, skip = null) {
  const a = fs.readFileSync(fileA).toString('base64'), b = fs.readFileSync(fileB).toString('base64');
  return page.evaluate(async (a, b, tol, skip) => {
    const pixels = async (b64) => {
      const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
      const img = await createImageBitmap(blob);
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.w !== q.w || p.h !== q.h) return { size: `${p.w}x${p.h} against ${q.w}x${q.h}`, share: 1 };
    let off = 0, sum = 0, n = 0;
    for (let i = 0; i < p.d.length; i += 4) {
      const x = (i / 4) % p.w, y = Math.floor(i / 4 / p.w);
      if (skip && x >= skip.x0 && x < skip.x1 && y >= skip.y0 && y < skip.y1) continue;
      n++;
      let m = 0;
      for (let k = 0; k < 3; k++) { const d = Math.abs(p.d[i + k] - q.d[i + k]); m = Math.max(m, d); sum += d; }
      if (m > tol) off++;
    }
    return { size: `${p.w}x${p.h}`, share: off / n, mean: sum / (3 * n) };
  }, a, b, tolerance, skip);
}
function dump(replay, steps, file) {
  const args = ['--headless', '--replay', replay, '--dump-state', file];
  if (steps !== undefined) args.push('--steps', String(steps));
  const r = native(args);
  return r.code === 0 && fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : null;
}
// A game controller as the Gamepad API shows one (standard mapping), held by
// the test: window.testPad.set({axes, buttons}) moves it; connect() plugs it in.
function padInPage() {
  const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                timestamp: 1, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  navigator.getGamepads = () => [pad, null, null, null];
  window.testPad = {
    connect() {
      const e = new Event('gamepadconnected');
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
    set({ axes = [0, 0, 0, 0], buttons = [] }) {
      pad.axes = axes;
      pad.buttons.forEach((b, i) => { b.pressed = b.touched = buttons.includes(i); b.value = b.pressed ? 1 : 0; });
      pad.timestamp++;
    },
  };
}
const player = (d) => d && d.instances.find((i) => i.object === 'par_player');

const browser = await launch();
try {
  // --- The menu as the Linux game draws it at the same step.
  {
    const page = await open(browser, '?seed=5&steps=150&screenshot=1&no-settings=1');
    const ended = await untilExit(page);
    const s = await state(page);
    const first = await page.evaluate(() => nightacrePage.firstPictureMs);
    await page.screenshot({ path: path.join(opts.out, 'page-menu.png') });
    const shot = ended && await output(page, 'shot.png', path.join(opts.out, 'web-menu.png'));
    const want = path.join(opts.out, 'native-menu.png');
    native(['--headless', '--seed', '5', '--steps', '150', '--screenshot', want]);
    check('the page starts and runs to its last step', ended && s.exit === 0, `exit ${s.exit} ${s.failed || ''}`);
    const rate = await page.evaluate(() => (nightacrePage.frames - 1) /
                                     ((nightacrePage.lastFrameMs - nightacrePage.firstPictureMs) / 1000));
    figure(`first picture ${first === null ? 'none' : first.toFixed(0) + ' ms'} after the page's start (served from 127.0.0.1); ` +
           `the menu's frames came ${rate.toFixed(1)} a second`);
    check('the first picture within 3 s', first !== null && first < 3000);
    if (shot) {
      // The menu's ASSIST row is the frame loop's, drawn over a played run's menu
      // (as the page's is) and not over a headless one's.
      const d = await pictureDifference(page, shot, want, 24, { x0: 170, y0: 444, x1: 726, y1: 480 });
      figure(`menu at step 150 against the native screenshot (the assist row left out): ${(d.share * 100).toFixed(3)} % of pixels off by more than 24, mean difference ${d.mean?.toFixed(3)}`);
      check('the menu is drawn as the native game draws it', d.share < 0.005, d.size);
    } else {
      check('the menu is drawn as the native game draws it', false, 'the page wrote no screenshot');
    }
    await page.close();
  }

  // --- A game played with the mouse and keys, recorded by the page, replayed natively.
  {
    const W = 1920, H = 1024;  // twice the picture: whole-multiple scaling
    const page = await open(browser, '?seed=7&record=1', W, H, padInPage);
    const click = async (x, y) => {
      const [px, py] = toPage(x, y, W, H);
      await page.mouse.move(px, py, { steps: 4 });
      await sleep(80);
      await page.mouse.down();
      await sleep(80);
      await page.mouse.up();
    };
    const hold = async (key, steps) => {
      const from = (await state(page)).step;
      await page.keyboard.down(key);
      await untilStep(page, from + steps);
      await page.keyboard.up(key);
    };
    let ok = await untilStep(page, 60) && (await state(page)).room === 'room_menu';
    check('the menu comes up in a window the size of the page', ok, JSON.stringify(await state(page)));
    // Headless Chromium lets a page play before any click; a player's browser does not:
    // the context is held as theirs would be, and the first click must start it.
    const audioBefore = await page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return 'none';
      if (ctx.state === 'running') await ctx.suspend();
      return ctx.state;
    });
    await click(480, 222);  // START GAME
    ok = await untilRoom(page, 'room_intro');
    check('START GAME clicked: the letter', ok, JSON.stringify(await state(page)));
    const audioAfter = await until(page, 'Web Audio', () => Module.SDL2 && Module.SDL2.audioContext &&
                                   Module.SDL2.audioContext.state === 'running', undefined, 10000);
    check('Web Audio starts with the first click', audioBefore === 'suspended' && audioAfter,
          `before it: ${audioBefore}`);
    // Both letter pages.
    for (const [x, y] of [[800, 455], [790, 458]]) {
      await untilStep(page, (await state(page)).step + 90);
      await click(x, y);
    }
    ok = await untilRoom(page, 'room_farm');
    check('the letter read: the farm', ok, JSON.stringify(await state(page)));
    await untilStep(page, (await state(page)).step + 30);
    const inField = (await state(page)).step;
    await hold('KeyD', 60);
    await hold('KeyS', 30);
    const walked = (await state(page)).step;
    await page.screenshot({ path: path.join(opts.out, 'page-farm.png') });
    // The key where A is on a US keyboard, which says Q on a French one: by position, left.
    const cdp = await page.createCDPSession();
    const azerty = { code: 'KeyA', key: 'q', windowsVirtualKeyCode: 81, nativeVirtualKeyCode: 81 };
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...azerty, text: 'q' });
    await untilStep(page, walked + 30);
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...azerty });
    const walkedLeft = (await state(page)).step;
    // A controller plugged in now: its left stick walks up.
    await page.evaluate(() => window.testPad.connect());
    await untilStep(page, walkedLeft + 10);
    const padFrom = (await state(page)).step;
    await page.evaluate(() => window.testPad.set({ axes: [0, -1, 0, 0] }));
    await untilStep(page, padFrom + 30);
    await page.evaluate(() => window.testPad.set({}));
    await untilStep(page, (await state(page)).step + 5);
    const padTo = (await state(page)).step;
    // The mixer's output reaches Web Audio: the music plays.
    let loudest = 0;
    for (let k = 0; k < 20 && loudest < 0.001; k++) {
      loudest = await page.evaluate(() => {
        const b = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.currentOutputBuffer;
        if (!b) return 0;
        let m = 0;
        for (const x of b.getChannelData(0)) m = Math.max(m, Math.abs(x));
        return m;
      });
      await sleep(100);
    }
    check('sound: the mixer\'s samples reach Web Audio', loudest > 0.001, `loudest sample ${loudest.toFixed(4)}`);
    // Slot 2 (the revolver): the first click draws it, the second fires.
    await page.keyboard.press('Digit2');
    await untilStep(page, padTo + 10);
    await click(700, 300);
    await untilStep(page, (await state(page)).step + 20);
    await click(700, 300);
    await untilStep(page, (await state(page)).step + 30);
    const fired = (await state(page)).step;
    const locked = await page.evaluate(() => document.pointerLockElement === Module.canvas);
    figure(`pointer locked in the field after a click: ${locked ? 'yes' : 'no'}`);
    check('the pointer is locked while aiming in the field', locked);
    // Another window takes the focus: the world stands still under "Paused".
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await sleep(400);
    const a = (await state(page)).step;
    await sleep(600);
    const b = (await state(page)).step;
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await sleep(400);
    const c = (await state(page)).step;
    check('a focus loss pauses, its return goes on', a === b && c > b, `steps ${a}, ${b}, then ${c}`);
    await page.evaluate(() => document.exitPointerLock());
    const leftField = (await state(page)).step;
    await page.keyboard.press('Escape');
    ok = await untilRoom(page, 'room_menu');
    check('Escape: back to the menu', ok, JSON.stringify(await state(page)));
    await untilStep(page, (await state(page)).step + 30);
    await click(480, 307);  // EXIT
    ok = await untilExit(page, 15000) && (await state(page)).exit === 0;
    check('EXIT ends the game, exit code 0', ok, JSON.stringify(await state(page)));
    await page.screenshot({ path: path.join(opts.out, 'page-ended.png') });
    await until(page, 'the kept files stored', () => nightacrePage.stores > 0 && !nightacrePage.storing);
    const rec = await output(page, 'run.replay', path.join(opts.out, 'played.replay'));
    const r = rec ? native(['--headless', '--replay', rec]) : { code: -1 };
    check('the page\'s recording replays natively to its own checksum', r.code === 0, rec ? `exit ${r.code}` : 'no recording');
    if (rec && r.code === 0) {
      const p0 = player(dump(rec, inField, path.join(opts.out, 'in-field.json')));
      const p1 = player(dump(rec, walked, path.join(opts.out, 'walked.json')));
      const d2 = dump(rec, fired, path.join(opts.out, 'fired.json'));
      const at = (p) => p ? `(${p.x.toFixed(1)}, ${p.y.toFixed(1)})` : 'no player';
      check('D and S walk the player right and down', p0 && p1 && p1.x > p0.x + 20 && p1.y > p0.y + 10,
            `${at(p0)} to ${at(p1)}`);
      const p2 = player(dump(rec, walkedLeft, path.join(opts.out, 'walked-left.json')));
      check('the key at A\'s place on a French keyboard (Q) walks left', p1 && p2 && p2.x < p1.x - 10,
            `${at(p1)} to ${at(p2)}`);
      const p3 = player(dump(rec, padFrom, path.join(opts.out, 'pad-from.json')));
      const p4 = player(dump(rec, padTo, path.join(opts.out, 'pad-to.json')));
      check('a game controller\'s left stick walks up', p3 && p4 && p4.y < p3.y - 10, `${at(p3)} to ${at(p4)}`);
      const shots = d2 && d2.stats ? d2.stats.shotsFired : undefined;
      check('a shot is fired', shots > 0, `shots fired ${shots}`);
    }
    // The run left in the field is journaled in the browser's storage: after a
    // reload the menu's CONTINUE takes it up where it was.
    await page.goto(server.url);
    await untilStep(page, 60);
    await click(480, 185);  // CONTINUE, above START GAME
    const back = await untilRoom(page, 'room_farm');
    const s2 = await state(page);
    check('after a reload CONTINUE goes on with the run in the field', back && s2.step >= leftField - 70 &&
          s2.step <= leftField + 5, `left at step ${leftField}, back at ${s2.step} in ${s2.room}`);
    await page.close();
  }

  // --- A changed setting survives a reload, and the game reads it.
  {
    const W = 1280, H = 720;
    const page = await open(browser, '', W, H);
    await untilStep(page, 60);
    for (let k = 0; k < 2; k++) {
      const [px, py] = toPage(600, 371, W, H);  // the music's plus
      await page.mouse.click(px, py, { delay: 60 });
      await untilStep(page, (await state(page)).step + 10);  // one click a step, however slow the frames
    }
    const kept = await until(page, 'the settings kept', () => /music 0\.85/.test(nightacrePage.kept('.config/nightacre/settings.txt') || '') &&
                             nightacrePage.stores > 0 && !nightacrePage.storing, undefined, 10000);
    check('the music raised twice is written to the kept settings', kept,
          JSON.stringify(await page.evaluate(() => nightacrePage.kept('.config/nightacre/settings.txt'))));
    // A run saved after a game (written aside and renamed, as the game writes) is offered for download.
    const offered = await page.evaluate(async () => {
      const dir = '/home/web_user/.local/share/nightacre/runs';
      Module.FS.mkdirTree(dir);
      Module.FS.writeFile(dir + '/.saved.tmp', 'nightacre-replay 1\nseed 3\nend 60\n');
      Module.FS.rename(dir + '/.saved.tmp', dir + '/2027-01-01-12-00-00.replay');
      await new Promise((r) => setTimeout(r, 200));
      document.getElementById('runs-button').click();
      const a = document.querySelector('#runs-list a');
      return a ? { name: a.download, text: await (await fetch(a.href)).text() } : null;
    });
    check('a saved run is offered for download', offered && offered.name === '2027-01-01-12-00-00.replay' &&
          /^seed 3$/m.test(offered.text), JSON.stringify(offered));
    await page.goto(server.url + '?steps=30&record=1');
    const again = await untilExit(page);
    const text = await page.evaluate(() => nightacrePage.kept('.config/nightacre/settings.txt'));
    const rec = again && await output(page, 'run.replay', path.join(opts.out, 'after-reload.replay'));
    const recorded = rec ? fs.readFileSync(rec, 'utf8') : '';
    check('after a reload the game starts with them', again && /music 0\.85/.test(text || '') && /^music 0\.85/m.test(recorded),
          recorded.split('\n').slice(0, 5).join(' | '));
    await page.close();
  }

  // --- The canvas follows the page's size, in the screen's own pixels.
  {
    const page = await open(browser, '?no-settings=1', 960, 512, null, 2);
    await untilStep(page, 30);
    const dense = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    await page.setViewport({ width: 1100, height: 700, deviceScaleFactor: 1 });
    const resized = await until(page, 'the canvas resized', () => Module.canvas.width === 1100 && Module.canvas.height === 700);
    await untilStep(page, (await state(page)).step + 30);
    const shot = path.join(opts.out, 'page-1100x700.png');
    await page.screenshot({ path: shot });
    // 960x512 fitted into 1100x700: 1100x587 at y 56, black bars above and below.
    const px = await page.evaluate(async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height), g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
      return { bar: at(550, 20), picture: at(550, 120), bottom: at(300, 680) };
    }, fs.readFileSync(shot).toString('base64'));
    const black = (c) => c.every((v) => v < 8);
    check('a high-density screen gets twice the pixels', dense[0] === 1920 && dense[1] === 1024, dense.join('x'));
    check('a resized page: the picture fitted, black bars above and below', resized && black(px.bar) &&
          black(px.bottom) && !black(px.picture), JSON.stringify(px));
    // Held as a hand holds them: the game sees the press in its next frame and the
    // browser grants full screen in the release that follows.
    await page.keyboard.down('AltLeft');
    await page.keyboard.down('Enter');
    await untilStep(page, (await state(page)).step + 6);
    await page.keyboard.up('Enter');
    await page.keyboard.up('AltLeft');
    const full = await until(page, 'full screen', () => !!document.fullscreenElement, undefined, 5000);
    await page.evaluate(() => document.exitFullscreen && document.fullscreenElement && document.exitFullscreen());
    const back = await until(page, 'the window again', () => !document.fullscreenElement, undefined, 5000);
    check('Alt+Enter: full screen, and back', full && back);
    await page.close();
  }

  // --- A failure is said on the page, not left as a blank canvas.
  {
    const page = await open(browser, '?replay=/no-such.replay');
    const said = await until(page, 'the failure', () => !!nightacrePage.failed, undefined, 15000);
    const text = await page.evaluate(() => document.getElementById('failure').innerText);
    check('a recording that cannot be fetched is said on the page', said && /no-such\.replay/.test(text), text.replace(/\n+/g, ' | '));
    await page.close();
  }
  {
    // The game's own message when it stops: here a room it does not have.
    const page = await open(browser, '?room=room_nowhere');
    const said = await until(page, 'the failure', () => !!nightacrePage.failed, undefined, 15000);
    const text = await page.evaluate(() => document.getElementById('failure').innerText);
    check('the game\'s own error is said on the page', said && /exit code 2/.test(text) && /room_nowhere/.test(text),
          text.replace(/\n+/g, ' | ').slice(0, 300));
    await page.close();
  }

  // --- An hour's run continued from its journal a second before its game over,
  // then its last 20 s watched: both play the run again unseen in slices, the
  // page answering and drawing meanwhile, and the run ends where the Linux game
  // takes its recording.
  if (opts.hour && opts['hour-over']) {
    const over = Number(opts['hour-over']), end = over - 60;
    const lines = fs.readFileSync(opts.hour, 'utf8').split('\n');
    const journal = lines.filter((l) => !/^\d/.test(l) ? !/^(end|checksum)/.test(l) : Number(l.split(' ')[0]) < end)
      .join('\n').replace(/\n+$/, '') + `\nend ${end}\n`;
    const journalFile = path.join(opts.out, 'hour-journal.replay');
    fs.writeFileSync(journalFile, journal);
    const at = dump(journalFile, undefined, path.join(opts.out, 'hour-journal.json'));
    const want = native(['--headless', '--replay', journalFile]);
    const inField = at && at.room === 'room_farm' && at.stats && at.stats.ended === 0;
    check('the hour\'s journal stands in the field a second before its game over', inField,
          at ? `step ${end}: ${at.room}, ended ${at.stats && at.stats.ended}` : 'no dump');
    const W = 1280, H = 720;
    // Every animation frame the page gets, and when a key or click came.
    const page = await open(browser, '?record=1', W, H, () => {
      window.probe = { frames: [] };
      const tick = () => {
        requestAnimationFrame(tick);
        let step = -1;
        try { step = nightacrePage.step(); } catch (e) { /* not started yet */ }
        window.probe.frames.push([performance.now(), step]);
        if (window.probe.frames.length > 20000) window.probe.frames.splice(0, 10000);
      };
      requestAnimationFrame(tick);
    });
    await untilStep(page, 30);
    await page.evaluate(async (text) => {
      const dir = '/home/web_user/.local/state/nightacre';
      Module.FS.mkdirTree(dir);
      Module.FS.writeFile(dir + '/journal.replay', text);
      await new Promise((r) => Module.FS.syncfs(false, r));
    }, journal);
    await page.goto(server.url + '?record=1');
    await untilStep(page, 90);
    // The page's frames and what it drew while the run was played again unseen:
    // from `from` until the step `to` is reached (a screenshot on the way).
    const unseen = async (what, to, act, shotFile) => {
      const t0 = await page.evaluate(() => performance.now());
      await act();
      // Answered while it works: the page's own scripts run and it draws.
      const midway = await until(page, `${what} half way`, (k) => nightacrePage.step() >= 0.4 * k &&
                                 nightacrePage.step() <= 0.8 * k, to, 60000);
      if (midway) await page.screenshot({ path: shotFile });
      await until(page, what, (k) => nightacrePage.step() >= k, to, 60000);
      await sleep(100);
      return page.evaluate((t0, to) => {
        const f = window.probe.frames.filter(([t]) => t >= t0);
        // Reached after it went back to the start (a watch asked from past its target).
        const started = f.findIndex(([, s]) => s < to);
        const there = started < 0 ? undefined : f.slice(started).find(([, s]) => s >= to);
        let gap = 0, frames = 0, last = t0;
        for (const [t] of f) {
          if (there && t > there[0]) break;
          gap = Math.max(gap, t - last);
          last = t;
          frames++;
        }
        return { ms: there ? there[0] - t0 : null, frames, gap };
      }, t0, to).then((r) => ({ ...r, midway }));
    };
    // The progress box in the middle of the picture, its bar partly lime.
    const progressShown = async (file) => {
      if (!fs.existsSync(file)) return 'no screenshot';
      const [bx, by] = toPage(290, 224, W, H), [lx, ly] = toPage(302, 270, W, H);
      const px = await page.evaluate(async (b64, bx, by, lx, ly) => {
        const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
        const c = new OffscreenCanvas(img.width, img.height), g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const at = (x, y) => Array.from(g.getImageData(Math.floor(x), Math.floor(y), 1, 1).data.slice(0, 3));
        return { box: at(bx, by), bar: at(lx, ly) };
      }, fs.readFileSync(file).toString('base64'), bx, by, lx, ly);
      const near = (c, want) => c.every((v, i) => Math.abs(v - want[i]) < 12);
      return near(px.box, [16, 24, 32]) && near(px.bar, [0, 255, 0]) ? true : JSON.stringify(px);
    };
    const said = (what, r) => `${what}: ${r.ms === null ? 'never' : r.ms.toFixed(0) + ' ms'}, ` +
      `${r.frames} animation frames meanwhile, at most ${r.gap.toFixed(0)} ms apart`;

    const [cx, cy] = toPage(480, 185, W, H);  // CONTINUE
    const resumed = await unseen('the continued run', end, async () => {
      await page.mouse.move(cx, cy);
      await page.mouse.down();
      await page.mouse.up();
    }, path.join(opts.out, 'page-continuing.png'));
    figure(said(`CONTINUE of an hour's run (${end} steps, native ${want.ms.toFixed(0)} ms unseen)`, resumed));
    const kept = await page.evaluate(() => nightacrePage.kept('.local/state/nightacre/journal.replay') || '');
    const sum = (/^checksum ([0-9a-f]{16})$/m.exec(kept) || [])[1];
    const s1 = await state(page);
    check('CONTINUE of an hour\'s run: in the field at its step, with the Linux checksum',
          s1.room === 'room_farm' && s1.step === end && sum === want.checksum,
          `${s1.room} at step ${s1.step}; journal checksum ${sum}, linux ${want.checksum}`);
    check('the page answers and draws while it continues', resumed.midway && resumed.frames >= 10 && resumed.gap < 1000,
          said('continued', resumed));
    const p1 = await progressShown(path.join(opts.out, 'page-continuing.png'));
    check('its progress is shown', p1 === true, p1);

    await page.keyboard.press('KeyP');  // on from the pause, to the game over a second later
    const gameOver = await until(page, 'the game over', () => nightacrePage.room() === 'room_gameover', undefined, 15000);
    check('the game ends a second later', gameOver, JSON.stringify(await state(page)));
    await untilStep(page, (await state(page)).step + 30);
    const askedAt = (await state(page)).step;
    const watched = await unseen('the last 20 s', over - 1200, () => page.keyboard.press('KeyR'),
                                 path.join(opts.out, 'page-going-back.png'));
    figure(said(`R: back to the last 20 s of an hour's game (${over - 1200} steps)`, watched));
    check('the page answers and draws while it goes back', watched.midway && watched.frames >= 10 && watched.gap < 1000,
          said('went back', watched));
    const p2 = await progressShown(path.join(opts.out, 'page-going-back.png'));
    check('its progress is shown', p2 === true, p2);
    const f0 = await page.evaluate(() => ({ frames: nightacrePage.frames, t: performance.now() }));
    await untilStep(page, over - 1200 + 60);
    const f1 = await page.evaluate(() => ({ frames: nightacrePage.frames, t: performance.now() }));
    const rate = (f1.frames - f0.frames) / ((f1.t - f0.t) / 1000);
    check('the last 20 s come at the display\'s pace', rate > 30 && rate < 75, `${rate.toFixed(1)} frames a second`);
    const w = await state(page);
    const shot = path.join(opts.out, 'page-watching.png');
    await page.screenshot({ path: shot });
    // The red REPLAY over the field.
    const red = await page.evaluate(async (b64, box) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height), g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(box[0], box[1], box[2], box[3]).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 160 && d[i + 1] < 70 && d[i + 2] < 70) n++;
      return n / (d.length / 4);
    }, fs.readFileSync(shot).toString('base64'), (() => {
      const [x0, y0] = toPage(400, 8, W, H), [x1, y1] = toPage(560, 28, W, H);
      return [x0, y0, x1 - x0, y1 - y0].map(Math.floor);
    })());
    check('R on the game-over screen: the field under the REPLAY banner', w.room === 'room_farm' &&
          w.step > over - 1200 && w.step < over && red > 0.02, `${w.room} at step ${w.step}, red share ${red.toFixed(3)}`);
    await page.keyboard.press('Space');
    const back = await until(page, 'the game-over screen again', () => nightacrePage.room() === 'room_gameover', undefined, 15000);
    const b = await state(page);
    check('a key: back to the game-over screen where it was', back && b.step >= askedAt && b.step < askedAt + 300,
          `${b.room} at step ${b.step}, asked at ${askedAt}`);
    await page.screenshot({ path: path.join(opts.out, 'page-watched.png') });
    // Out through the menu: the page's recording holds the whole run.
    await page.keyboard.press('Escape');
    await untilRoom(page, 'room_menu');
    await untilStep(page, (await state(page)).step + 30);
    await page.keyboard.press('Escape');
    const ended = await untilExit(page, 15000);
    const rec = ended && await output(page, 'run.replay', path.join(opts.out, 'hour-watched.replay'));
    const r = rec ? native(['--headless', '--replay', rec]) : { code: -1 };
    check('the continued and watched run replays natively to the page\'s end state', r.code === 0,
          rec ? `exit ${r.code}, checksum ${r.checksum}` : 'no recording');
    await page.close();
  }

  // --- Replays: the Linux checksum in the browser, and how fast.
  for (const r of opts.replays) {
    const want = native(['--headless', '--replay', r]);
    const page = await open(browser, '?replay=' + replayUrls.get(r));
    const ended = await untilExit(page, 600000);
    const got = await page.evaluate(() => ({ c: nightacrePage.checksum, code: nightacrePage.exitCode,
                                            ms: nightacrePage.runMs, text: document.getElementById('checksum').textContent }));
    const steps = Number((/^end (\d+)/m.exec(fs.readFileSync(r, 'utf8')) || [])[1] || 0);
    const ratio = got.ms / want.ms;
    check(`replay ${path.basename(r)}`, ended && got.code === 0 && got.c === want.checksum && got.text === want.checksum,
          `linux ${want.checksum} browser ${got.c} (exit ${got.code}); ${steps} steps: browser ${got.ms?.toFixed(0)} ms` +
          ` (${(steps / got.ms * 1000).toFixed(0)} steps/s), native ${want.ms.toFixed(0)} ms` +
          ` (${(steps / want.ms * 1000).toFixed(0)} steps/s), ${ratio.toFixed(2)}x`);
    if (steps >= 100000) figure(`${path.basename(r)}: wasm ${ratio.toFixed(2)}x the native time`);
    await page.close();
  }
  // --- The frame time of a busy night, when asked (NA_WEB_BUSY=STEP: a long
  // recording watched up to that step, its clock four times as fast until then).
  if (process.env.NA_WEB_BUSY && opts.replays.length) {
    const busyAt = Number(process.env.NA_WEB_BUSY);
    const r = opts.replays[opts.replays.length - 1];
    const page = await open(browser, `?watch=${replayUrls.get(r)}&steps=${busyAt + 7200}`, 1280, 720, () => {
      const real = performance.now.bind(performance);
      let base = 0, from = real();
      window.testClock = { scale: 4, set(s) { base = this.now(); from = real(); this.scale = s; },
                           now() { return base + (real() - from) * this.scale; } };
      performance.now = () => window.testClock.now();
    });
    const there = await until(page, `step ${busyAt}`, (k) => nightacrePage.step() >= k, busyAt, 900000);
    await page.evaluate(() => { window.testClock.set(1); nightacrePage.frameMs.length = 0; });
    const from = await page.evaluate(() => ({ step: nightacrePage.step(), t: Date.now() }));
    const seconds = Number(process.env.NA_WEB_BUSY_SECONDS || 60);
    await sleep(seconds * 500);
    await page.screenshot({ path: path.join(opts.out, 'page-busy-night.png') });
    await sleep(seconds * 500);
    const to = await page.evaluate(() => ({ step: nightacrePage.step(), t: Date.now(), stats: nightacrePage.frameStats() }));
    // What the night held meanwhile, from the native game's state every 300 steps.
    let most = { instances: 0, aliens: 0, shots: 0 };
    for (let k = from.step; k <= to.step; k += 300) {
      const d = dump(r, k, path.join(opts.out, 'busy-night.json'));
      if (!d) continue;
      const count = (re) => d.instances.filter((i) => re.test(i.object)).length;
      most = { instances: Math.max(most.instances, d.instances.length), aliens: Math.max(most.aliens, count(/enemy/)),
               shots: Math.max(most.shots, count(/shot/)) };
    }
    const st = to.stats;
    figure(`busy night (${path.basename(r)}, steps ${from.step} to ${to.step}: up to ${most.instances} instances, ` +
           `${most.aliens} aliens, ${most.shots} shots): ${st.frames} frames in ${((to.t - from.t) / 1000).toFixed(1)} s ` +
           `(${(st.frames / ((to.t - from.t) / 1000)).toFixed(1)} a second) for ${to.step - from.step} steps; ` +
           `the frame's work median ${st.median.toFixed(2)} ms, 95th ${st.p95.toFixed(2)}, 99th ${st.p99.toFixed(2)}, max ${st.max.toFixed(2)}`);
    check('a busy night keeps 60 steps a second', there && (to.step - from.step) / ((to.t - from.t) / 1000) > 57);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  for (const d of userDirs) fs.rmSync(d, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
