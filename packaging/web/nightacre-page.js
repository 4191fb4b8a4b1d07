// The page around the game: the arguments it starts with, the settings folder
// kept in the browser (IndexedDB), what it says while loading, and what stops it.
//
//   index.html                  the game, in a window the size of the page
//   index.html?replay=URL       plays that recording unseen (as --headless --replay)
//                               and writes its checksum into #checksum and the console
//   index.html?watch=URL        plays it seen, in real time
//   &seed=N &steps=N &room=NAME &no-settings=1   as the command line's options
//   &screenshot=1 &record=1     --screenshot and --record into the page's /out/
//                               (shot.png, run.replay: nightacrePage.output(NAME))
'use strict';
(function () {
  // The game keeps its settings in ~/.config/nightacre, its records and the
  // journal of the run in ~/.local/state/nightacre and saved runs in
  // ~/.local/share/nightacre/runs: the home folder, /home/web_user here, lives in IndexedDB.
  const keptDir = '/home/web_user';
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const stderr = [];
  const page = {
    firstPictureMs: null,  // from the page's start to the first frame drawn
    frames: 0,
    lastFrameMs: null,
    frameMs: [],           // how long each frame's work took, the last few thousand
    exitCode: null,
    checksum: null,
    runMs: null,           // main()'s time, from its start to its exit
    stores: 0,             // how often the kept folder was written to IndexedDB
    storing: false,
    failed: null,
    fail,
    // A file the game wrote (a screenshot, a dump), as bytes; null when missing.
    output(name) {
      try { return Module.FS.readFile('/out/' + name); } catch (e) { return null; }
    },
    // A kept file as text (the settings: '.config/nightacre/settings.txt'); null when missing.
    kept(name) {
      try { return Module.FS.readFile(keptDir + '/' + name, { encoding: 'utf8' }); }
      catch (e) { return null; }
    },
    // The game's step and room now (for tests that wait for a screen).
    step() { return Module._nightacre_step ? Module._nightacre_step() : -1; },
    room() { return Module._nightacre_room ? Module.UTF8ToString(Module._nightacre_room()) : ''; },
    frameStats() {
      const a = page.frameMs.slice().sort((x, y) => x - y);
      const at = (q) => a.length ? a[Math.min(a.length - 1, Math.floor(q * a.length))] : 0;
      return { frames: a.length, median: at(0.5), p95: at(0.95), p99: at(0.99), max: at(1) };
    },
  };
  window.nightacrePage = page;

  function status(text) {
    const s = $('status');
    s.textContent = text;
    s.style.display = text ? 'block' : 'none';
  }

  function fail(why) {
    if (page.failed) return;
    page.failed = why;
    console.error('Night Acre: ' + why);
    // The game's last word, and what follows it (a usage text).
    let from = stderr.length - 1;
    while (from > 0 && !stderr[from].startsWith('nightacre: ')) from--;
    const said = stderr.slice(Math.max(0, from), from + 12).filter((l) => !why.includes(l)).join('\n');
    $('failure-text').textContent = why + (said ? '\n\n' + said : '');
    $('failure').style.display = 'block';
    status('');
  }

  // Outside input only ever becomes one of the game's own options, checked as they are.
  const safeName = (s) => (s.split(/[/?#]/).filter(Boolean).pop() || 'run.replay')
    .replace(/[^A-Za-z0-9._-]/g, '_').slice(0, 80);
  const args = [];
  const replayUrl = params.get('replay') || params.get('watch');
  const headless = params.has('replay');
  let replayPath = null;
  if (replayUrl) replayPath = '/replays/' + safeName(new URL(replayUrl, location.href).pathname);
  if (headless) {
    args.push('--headless', '--replay', replayPath);
  } else {
    // The page is the window: full screen only when the player asks.
    args.push('--windowed');
    if (replayPath) args.push('--replay', replayPath);
  }
  for (const name of ['seed', 'steps']) {
    const v = params.get(name);
    if (v !== null && /^[0-9]{1,12}$/.test(v)) args.push('--' + name, v);
  }
  const room = params.get('room');
  if (room && /^[a-z0-9_]{1,40}$/.test(room)) args.push('--room', room);
  if (params.get('screenshot') === '1') args.push('--screenshot', '/out/shot.png');
  if (params.get('record') === '1') args.push('--record', '/out/run.replay');
  if (params.get('no-settings') === '1') args.push('--no-settings');

  // The kept folder is written back a moment after the game writes into it,
  // renames a file into it (every whole file the game writes ends so) or removes one.
  let storeTimer = null, storeAgain = false;
  function storeKept() {
    if (page.storing) { storeAgain = true; return; }
    page.storing = true;
    Module.FS.syncfs(false, (err) => {
      page.storing = false;
      if (err) console.warn('Night Acre: the settings could not be kept in this browser:', err);
      else page.stores++;
      if (storeAgain) { storeAgain = false; storeKept(); }
    });
  }
  // "Save this run" writes into the kept runs/ folder: offered here for download.
  const runsDir = keptDir + '/.local/share/nightacre/runs';
  function savedRuns() {
    try {
      return Module.FS.readdir(runsDir).filter((n) => n.endsWith('.replay')).sort().reverse();
    } catch (e) { return []; }
  }
  function showRunsButton() {
    $('runs-button').style.display = savedRuns().length ? 'inline' : 'none';
  }
  function listRuns() {
    const list = $('runs-list');
    list.textContent = '';
    for (const name of savedRuns()) {
      const a = document.createElement('a');
      a.textContent = name;
      a.download = name;
      a.href = URL.createObjectURL(new Blob([Module.FS.readFile(runsDir + '/' + name)], { type: 'text/plain' }));
      const li = document.createElement('li');
      li.appendChild(a);
      list.appendChild(li);
    }
    $('runs').style.display = 'block';
  }

  function storeSoon(path) {
    if (typeof path !== 'string' || !path.startsWith(keptDir)) return;
    if (path.startsWith(runsDir)) setTimeout(showRunsButton, 0);
    // Soon, but not put off by writes that keep coming (the journal's, once a second).
    if (!storeTimer) storeTimer = setTimeout(() => { storeTimer = null; storeKept(); }, 50);
  }

  function mountKept() {
    const FS = Module.FS;
    FS.mkdirTree(keptDir);
    FS.mount(FS.filesystems.IDBFS, {}, keptDir);
    Module.addRunDependency('kept');
    FS.syncfs(true, (err) => {
      // Without IndexedDB (a private window may refuse it) the game runs, forgetting.
      if (err) console.warn('Night Acre: no settings kept in this browser:', err);
      showRunsButton();
      Module.removeRunDependency('kept');
    });
    for (const call of ['rename', 'unlink']) {
      const original = FS[call];
      FS[call] = function (path, ...rest) {
        const r = original.call(FS, path, ...rest);
        storeSoon(rest.length && call === 'rename' ? rest[0] : path);
        return r;
      };
    }
    // Written in place: the journal of the run, as it goes.
    const write = FS.write;
    FS.write = function (stream, ...rest) {
      const r = write.call(FS, stream, ...rest);
      storeSoon(stream && stream.path);
      return r;
    };
    addEventListener('pagehide', storeKept);
    document.addEventListener('visibilitychange', () => { if (document.hidden) storeKept(); });
  }

  function fetchReplay() {
    Module.FS.mkdirTree('/replays');
    Module.addRunDependency('replay');
    fetch(replayUrl).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then((bytes) => {
      Module.FS.writeFile(replayPath, new Uint8Array(bytes));
      Module.removeRunDependency('replay');
    }).catch((e) => fail('The recording ' + replayUrl + ' could not be fetched: ' + e.message));
  }

  let frameStart = 0, runStart = 0;
  const Module = window.Module = {
    canvas: $('canvas'),
    arguments: args,
    preRun: [() => {
      Module.FS.mkdirTree('/out');
      if (!headless && params.get('no-settings') !== '1') mountKept();
      if (replayUrl) fetchReplay();
    }],
    // Everything is loaded: main() starts now.
    onRuntimeInitialized() { runStart = performance.now(); },
    print(line) {
      console.log(line);
      const m = /^checksum ([0-9a-f]{16})$/.exec(line);
      if (m) {
        page.checksum = m[1];
        $('checksum').textContent = m[1];
      }
    },
    printErr(line) {
      console.warn(line);
      stderr.push(line);
      if (stderr.length > 200) stderr.shift();
    },
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) status('Loading Night Acre… ' + (m[1] / 1048576).toFixed(1) + ' of ' +
                    (m[2] / 1048576).toFixed(1) + ' MB');
    },
    preMainLoop() { frameStart = performance.now(); },
    postMainLoop() {
      const now = performance.now();
      if (page.frames++ === 0) {
        page.firstPictureMs = now;
        status('');
      }
      page.lastFrameMs = now;
      page.frameMs.push(now - frameStart);
      if (page.frameMs.length > 20000) page.frameMs.splice(0, 10000);
    },
    showFatal: fail,
    onAbort(what) { fail('The game failed: ' + what); },
    onExit(code) {
      page.exitCode = code;
      page.runMs = performance.now() - runStart;
      if (headless) {
        $('replay-result').textContent = 'Exit code ' + code + (code === 3 ? ': another checksum than recorded' : '');
        if (code !== 0 && code !== 3) fail('The replay stopped with exit code ' + code);
        return;
      }
      if (code !== 0) { fail('Night Acre stopped with exit code ' + code); return; }
      // Escape in the menu, or the EXIT button: the page keeps what was kept.
      storeKept();
      $('ended').style.display = 'block';
      $('canvas').style.display = 'none';
    },
  };

  addEventListener('error', (e) => fail(e.message || 'a script error'));
  addEventListener('unhandledrejection', (e) => fail(String(e.reason)));
  if (typeof WebAssembly !== 'object') fail('This browser has no WebAssembly.');
  // The page's elements stand before this script.
  const canvas = $('canvas');
  // The right button is the game's: no menu over the field.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  $('runs-button').addEventListener('click', listRuns);
  $('runs-close').addEventListener('click', () => { $('runs').style.display = 'none'; canvas.focus(); });
  $('fullscreen').addEventListener('click', () => {
    document.documentElement.requestFullscreen().catch(() => {});
    canvas.focus();
  });
  if (headless) {
    canvas.style.display = 'none';
    $('corner').style.display = 'none';
    $('replay').style.display = 'block';
    $('replay-name').textContent = replayUrl;
    status('');
  }
})();
