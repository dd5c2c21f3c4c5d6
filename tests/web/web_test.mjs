// The browser edition in Debian's chromium, driven in real time through playwright-core:
//   node tests/web/web_test.mjs --url http://127.0.0.1:PORT/ --goldens tests/goldens [--shots DIR]
// The page comes from the game's own server on loopback (scripts/test-web starts it). Every
// request to any other address is refused, and one such request fails the run.
//   goldens  the driver's dumps of the golden screens, made in the page, are the desktop's
//            files byte for byte;
//   smoke    a new player on a touch screen: first frame, the welcome alert closed by a touch,
//            the audio running, one statement answered by the server, a passage completed
//            with touches only, the same progress after a reload, and a start offline.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const options = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const base = new URL(options.url);
const goldens = options.goldens;
const shots = options.shots || fs.mkdtempSync(path.join(os.tmpdir(), 'tessaly-web-shots-'));
fs.mkdirSync(shots, { recursive: true });

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

function isLoopback(url) {
  const host = new URL(url).hostname;
  return host === 'localhost' || host === '[::1]' || /^127\.\d+\.\d+\.\d+$/.test(host);
}

async function launch() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaly-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath, args, headless: true, hasTouch: true, isMobile: true,
    viewport: { width: 540, height: 960 }, deviceScaleFactor: 1,
  });
  const refused = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith('data:') || url.startsWith('blob:') || isLoopback(url)) return route.continue();
    refused.push(url);
    return route.abort('blockedbyclient');
  });
  return { context, refused, userDataDir };
}

// ---- the golden dumps, made by the driver in the page ----
async function goldenDumps(context) {
  const screens = ['splash', 'match', 'title', 'progress', 'message'];
  const sizes = ['540x960', '1080x1920'];
  for (const screen of screens) {
    for (const size of sizes) {
      const page = await context.newPage();
      await page.addInitScript(([size_, screen_]) => {
        window.tessalyCheck = {
          arguments: ['--headless', '--size', size_, '--resources', '/resources', '--documents', '/tmp/check',
            '--golden', screen_, '--script', '/tmp/check.script'],
          files: { '/tmp/check.script': 'wait 1500\ndump /tmp/dump.json\nquit\n' },
        };
      }, [size, screen]);
      await page.goto(base.href);
      await page.waitForFunction(() => window.tessalyFinished === true, null, { timeout: 120000 });
      const dump = await page.evaluate(() => {
        try { return FS.readFile('/tmp/dump.json', { encoding: 'utf8' }); } catch (e) { return null; }
      });
      const name = `${screen}-${size}.json`;
      const expected = fs.readFileSync(path.join(goldens, name), 'utf8');
      if (dump !== expected && dump !== null) fs.writeFileSync(path.join(shots, name), dump);
      check(`golden ${name}`, dump === expected,
        dump === null ? 'no dump: ' + (await page.evaluate(() => window.tessalyOutput.join('\n'))) :
          dump === expected ? '' : `differs (the page's is in ${path.join(shots, name)})`);
      await page.close();
    }
  }
}

// ---- a bad option: the game's own message, through a C++ exception caught in the page ----
async function badOption(context) {
  const page = await context.newPage();
  await page.addInitScript(() => { window.tessalyCheck = { arguments: ['--size', 'abc'] }; });
  await page.goto(base.href);
  await page.waitForFunction(() => window.tessalyFinished === true, null, { timeout: 60000 });
  const [code, output] = await page.evaluate(() => [window.tessalyExitCode, window.tessalyOutput.join('\n')]);
  check('a bad option says the game\'s own message', code === 2 && output.includes('tessaly: --size: wants WIDTHxHEIGHT'),
    `exit ${code}: ${output.split('\n')[0]}`);
  await page.close();
}

// ---- a new player on a touch screen, in real time ----
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function displayTree(page) {
  const text = await page.evaluate(() => UTF8ToString(Module.ccall('tessaly_display_dump', 'number', [], [])));
  return text ? JSON.parse(text) : [];
}

// Waits until a visible node with this text (or "name:NAME") is on screen; its entry. The
// topmost of several, as the desktop's driver takes it: the last in the dump's drawing order.
async function waitFor(page, query, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = (await displayTree(page)).findLast((n) => n.bounds && n.opacity > 0 &&
      (query.startsWith('name:') ? n.name === query.slice(5) : n.text === query));
    if (found) return found;
    if (Date.now() > until) throw new Error(`nothing on screen shows "${query}"`);
    await sleep(100);
  }
}

// A touch at content coordinates (the game's 540x960 layout units).
async function touchAt(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + (x * box.width) / 540, box.y + (y * box.height) / 960);
}

// Touches what shows `query` once it has been on screen a moment (screens fly in before
// they listen), where it is then.
async function touch(page, query) {
  await waitFor(page, query);
  await sleep(800);
  const node = await waitFor(page, query);
  const [x, y, w, h] = node.bounds;
  await touchAt(page, x + w / 2, y + h / 2);
}

async function gameFile(page, name) {
  return page.evaluate((file) => {
    try { return FS.readFile('/home/web_user/.local/share/tessaly/' + file, { encoding: 'utf8' }); } catch (e) { return null; }
  }, name);
}

async function smoke(context) {
  const page = await context.newPage();
  try {
    await playAsANewPlayer(page);
  } catch (e) {
    await page.screenshot({ path: path.join(shots, 'failed.png') });
    fs.writeFileSync(path.join(shots, 'failed.json'), JSON.stringify(await displayTree(page), null, 1));
    throw e;
  } finally {
    await page.close();
  }
}

async function playAsANewPlayer(page) {
  const statements = [];
  page.on('response', (response) => {
    if (response.url().includes('/accessTessaly/accessDatabase.php')) statements.push(response.status());
  });
  // The requests made before the first frame, and the Bible texts held back until the test
  // lets them come, so that the first touch is made before they are in.
  const requested = [];
  page.on('request', (request) => requested.push(new URL(request.url()).pathname));
  let beforeFirstFrame = null;
  await page.exposeFunction('tessalyCheckFirstFrame', () => { beforeFirstFrame = [...requested]; });
  let releaseTexts;
  const textsHeld = new Promise((resolve) => { releaseTexts = resolve; });
  const isBibleTexts = (name) => /\/bibles\.([0-9a-f]+\.)?tar$/.test(name);
  await page.route((url) => isBibleTexts(url.pathname), async (route) => { await textsHeld; await route.continue(); });

  // With seed 7 the blanks of the first passage (John 1:1-4) are God, made, nothing and men.
  await page.addInitScript(() => {
    window.tessalyCheck = { extraArguments: ['--seed', '7'] };
    let at;
    Object.defineProperty(window, 'tessalyFirstFrameAt', {
      get: () => at,
      set: (value) => { at = value; window.tessalyCheckFirstFrame(); },
    });
  });
  await page.goto(base.href);
  await page.waitForFunction(() => window.tessalyFirstFrameAt !== undefined, null, { timeout: 60000 });
  check('first frame', true);
  for (let i = 0; i < 50 && beforeFirstFrame === null; i++) await sleep(20);  // its binding's call may come a moment later
  check('the Bible texts are not fetched before the first frame',
    beforeFirstFrame !== null && !beforeFirstFrame.some(isBibleTexts),
    beforeFirstFrame ? beforeFirstFrame.join(' ') : 'the first frame was not seen');

  await waitFor(page, 'Welcome to Tessaly!');
  await page.screenshot({ path: path.join(shots, '01-welcome.png') });
  // A touch before the texts are in waits for them, and the page says the game is loading.
  await touch(page, 'OK');
  await sleep(600);
  const heldTouch = await page.evaluate(() => document.getElementById('status').textContent);
  const welcomeKept = (await displayTree(page)).some((n) => n.text === 'Welcome to Tessaly!');
  check('a touch before the Bible texts are in waits, saying so', welcomeKept && heldTouch === 'Loading the Bible…',
    `status "${heldTouch}", welcome ${welcomeKept ? 'kept' : 'gone'}`);
  releaseTexts();
  await page.waitForFunction(() => window.tessalyTextsAt !== undefined, null, { timeout: 20000 });
  await sleep(600);
  const welcomeGone = !(await displayTree(page)).some((n) => n.text === 'Welcome to Tessaly!');
  const loadingGone = (await page.evaluate(() => document.getElementById('status').textContent)) === '';
  check('a touch closes the welcome alert', welcomeGone && loadingGone);
  const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  check('the audio context runs after the touch', audio === 'running', audio);

  // The ad by its corner, the intro's continue, the terms, the connect screen, the reminders.
  await sleep(2100);
  await touchAt(page, 500, 20);
  await sleep(4500);
  const intro = (await displayTree(page)).find((n) => n.name === 'introPassage');
  check('the intro shows its passage from the texts that came late',
    intro !== undefined && intro.text.includes('treasures'), intro ? intro.text : 'no intro passage');
  await touchAt(page, 270, 892);
  await touch(page, 'Accept');
  await touch(page, 'Later');
  await waitFor(page, 'Play!');
  await sleep(1200);
  await touch(page, 'Later');
  await touch(page, 'Play!');
  for (const word of ['God', 'made', 'nothing', 'men']) {
    await touch(page, word);
    await sleep(300);
  }
  // Done, the next passage comes up.
  let next = true;
  await waitFor(page, 'John 1:5-7').catch(() => { next = false; });
  await page.screenshot({ path: path.join(shots, '02-passage-done.png') });
  check('a passage completed with touches only', next, next ? '' : 'John 1:5-7 did not come up');
  check('the server answered a statement', statements.some((s) => s === 200), statements.join(','));

  // A reload finds the same saves: a returning player, no intro and no terms, whose next
  // passage is the one after the first.
  await page.waitForFunction(() => (window.tessalyPersisted || 0) > 0, null, { timeout: 10000 });
  const progress = await gameFile(page, 'progress.json');
  await page.reload();
  await page.waitForFunction(() => window.tessalyFirstFrameAt !== undefined, null, { timeout: 60000 });
  check('the saves are there after a reload', (await gameFile(page, 'progress.json')) === progress);
  await touch(page, 'OK');
  await sleep(2100);
  await touchAt(page, 500, 20);
  const returning = await waitFor(page, 'Play!').then(async () => !(await displayTree(page)).some((n) => n.text === 'Accept'),
    () => false);
  check('after the reload the game greets a returning player', returning);
  await sleep(1200);
  if ((await displayTree(page)).some((n) => n.text === 'Later')) await touch(page, 'Later');
  await touch(page, 'Play!');
  let same = true;
  await waitFor(page, 'John 1:5-7').catch(() => { same = false; });
  check('after the reload the player goes on from the same passage', same);

  // Once loaded the game starts without the network: the service worker keeps its files.
  const kept = await page.evaluate(async () => {
    const worker = await navigator.serviceWorker.ready;
    return worker.active !== null;
  });
  await page.context().setOffline(true);
  await page.reload();
  const offline = await page.waitForFunction(() => window.tessalyFirstFrameAt !== undefined, null, { timeout: 60000 })
    .then(() => true, () => false);
  await page.context().setOffline(false);
  check('offline, the game starts from what the service worker kept', kept && offline);
  await page.screenshot({ path: path.join(shots, '03-after-reload.png') });
}

const { context, refused } = await launch();
try {
  if (!options.only || options.only === 'goldens') await goldenDumps(context);
  if (!options.only || options.only === 'goldens') await badOption(context);
  if (!options.only || options.only === 'smoke') await smoke(context);
} catch (e) {
  check('the run went through', false, e.message);
} finally {
  await context.close();
}
check('the browser reached no address but loopback', refused.length === 0, refused.slice(0, 5).join(' '));
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
