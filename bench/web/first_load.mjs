// The browser edition's first load, against the desktop's start-up on the same machine:
//   node bench/web/first_load.mjs --url http://127.0.0.1:PORT/ --desktop build/release/tessaly
//        --resources build/release/resources [--runs 5]
// Web: a fresh browser profile each run (nothing cached, no service worker), navigation to
// the first frame the game presented, and the bytes the network carried until then (as sent,
// compressed where the server compressed). Desktop: process start to the first presented
// splash frame (TESSALY_QUIT_WHEN_SHOWN). Medians over the runs; both on loopback. Also told:
// how much of the web's time is the program's own start, and when the Bible texts, fetched
// after the first frame, are in.
import { execFileSync, spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The browser driver the tests install (scripts/web-deps).
const { chromium } = createRequire(import.meta.url)('../../tests/web/node_modules/playwright-core');

const options = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const runs = Number(options.runs || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

async function webRun() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaly-bench-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath, args, headless: true, viewport: { width: 540, height: 960 },
  });
  await context.route('**/*', (route) => {
    const host = new URL(route.request().url()).hostname;
    return host === '127.0.0.1' || host === 'localhost' ? route.continue() : route.abort();
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0, bytesAtFirstFrame = null;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  cdp.on('Network.dataReceived', () => {});
  await page.exposeFunction('tessalyBenchFirstFrame', () => { bytesAtFirstFrame = bytes; });
  await page.addInitScript(() => {
    let at;
    Object.defineProperty(window, 'tessalyFirstFrameAt', {
      get: () => at,
      set: (value) => { at = value; window.tessalyBenchFirstFrame(); },
    });
  });
  await page.goto(options.url);
  await page.waitForFunction(() => window.tessalyFirstFrameAt !== undefined, null, { timeout: 120000 });
  // What arrives after the frame showed (the Bible texts, the music) is not counted; the
  // texts' arrival is timed, as the first passage waits for them.
  await page.waitForFunction(() => window.tessalyTextsAt !== undefined, null, { timeout: 120000 });
  const [ms, mainMs, textsMs] = await page.evaluate(() => [window.tessalyFirstFrameAt,
    window.tessalyFirstFrameAt - window.tessalyMainAt, window.tessalyTextsAt]);
  await context.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  return { ms, mainMs, textsMs, bytes: bytesAtFirstFrame };
}

function desktopRun() {
  return new Promise((resolve, reject) => {
    const documents = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaly-bench-docs-'));
    const started = process.hrtime.bigint();
    const child = spawn(options.desktop, ['--size', '540x960', '--documents', documents, '--resources', options.resources,
      '--settings', '/dev/null', '--config', documents], { env: { ...process.env, TESSALY_QUIT_WHEN_SHOWN: 'G_splash' } });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.on('exit', () => {
      fs.rmSync(documents, { recursive: true, force: true });
      const shown = /shown (\d+)/.exec(out);
      if (!shown) return reject(new Error('the desktop game showed no splash: ' + out));
      resolve(Number(BigInt(shown[1]) - started) / 1e6);
    });
  });
}

const web = [], desktop = [];
for (let i = 0; i < runs; i++) {
  desktop.push(await desktopRun());
  web.push(await webRun());
}
const webMs = median(web.map((r) => r.ms)), desktopMs = median(desktop);
const mb = median(web.map((r) => r.bytes)) / 1e6;
console.log(`web first frame: ${webMs.toFixed(0)} ms after ${mb.toFixed(2)} MB on the network (median of ${runs})`);
console.log(`  of which the program's own start (main to first frame): ${median(web.map((r) => r.mainMs)).toFixed(0)} ms`);
console.log(`  Bible texts in: ${median(web.map((r) => r.textsMs)).toFixed(0)} ms after navigation`);
console.log(`desktop first frame: ${desktopMs.toFixed(0)} ms (median of ${runs})`);
console.log(`ratio web/desktop: ${(webMs / desktopMs).toFixed(2)} (goal <= 1.5); transfer goal <= 8 MB`);
