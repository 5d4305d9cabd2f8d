// The page's figures in headless chromium with software WebGL (swiftshader),
// for the README's table:
//   node bench/web/page_figures.mjs        (after scripts/test.sh --web, which
//                                           builds the page and installs puppeteer-core)
// - first visit download: the files a first visit fetches, raw, gzip -9 and brotli;
// - the notice usable on a first visit, the menu on a return visit, from the
//   page's navigation start (the local server, a fresh browser profile);
// - frames a second in a level at 1280x720, driving, and the frame's own work
//   there (game step and draw calls; the rasteriser runs in the browser's GPU
//   process), from the page's own frame figures.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';
import {serve, launch, openPage, waitForLine, controlRect, pressControl, pageRoot} from '../../tests/web/browser.mjs';

const kFiles = ['busway.html', 'busway.js', 'busway.worker.js', 'busway.wasm', 'busway.data'];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const mb = (bytes) => (bytes / 1e6).toFixed(2);

function downloadSizes() {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of kFiles) {
    const data = readFileSync(join(pageRoot, name));
    raw += data.length;
    gzip += gzipSync(data, {level: 9}).length;
    brotli += brotliCompressSync(data, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  }
  return {raw, gzip, brotli};
}

// Milliseconds from the page's navigation start to now, read in the page.
const sinceStart = (page) => page.evaluate(() => performance.now());

// A first visit in a fresh browser profile, then a return visit to the same one.
async function startTimes(base) {
  const browser = await launch({width: 1280, height: 720});
  const {page, lines} = await openPage(browser, `${base}/busway.html`);
  await page.waitForFunction(() => window.buswayReady === true, {polling: 10});
  const notice = await sinceStart(page);
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  await pressControl(page, 'PrivacyAccept');
  await pressControl(page, 'ConsentYes');
  await waitForLine(lines, 'Scene loaded: MainMenu (1)');
  await page.waitForFunction(() => !window.buswayStorageBusy(), {polling: 20});
  lines.length = 0;
  await page.reload({waitUntil: 'load'});
  await waitForLine(lines, 'Scene loaded: MainMenu (1)', 30000);
  const menu = await sinceStart(page);
  await browser.close();
  return {notice, menu};
}

async function levelFrames(browser, base) {
  const {page, lines} = await openPage(browser, `${base}/busway.html?scene=2`);
  await waitForLine(lines, 'Scene loaded: Gameplay (2)');
  await sleep(1000);
  await page.keyboard.press('KeyX');  // skips the intro's flight
  await controlRect(page, 'Pause');
  await page.keyboard.down('ArrowUp');
  await sleep(1000);
  const before = await page.evaluate(() => ({...window.buswayFrames, at: performance.now()}));
  await sleep(5000);
  const after = await page.evaluate(() => ({...window.buswayFrames, at: performance.now()}));
  await page.keyboard.up('ArrowUp');
  await page.close();
  const frames = after.frames - before.frames;
  return {
    fps: frames / ((after.at - before.at) / 1000),
    stepMs: (after.stepMs - before.stepMs) / frames,
    drawMs: (after.drawMs - before.drawMs) / frames,
  };
}

const {server, base} = await serve();
const browser = await launch({width: 1280, height: 720});
try {
  const size = downloadSizes();
  console.log(`first visit download: ${mb(size.raw)} MB raw, ${mb(size.gzip)} MB gzip -9, ${mb(size.brotli)} MB brotli`);
  const times = [];
  for (let i = 0; i < 3; ++i) times.push(await startTimes(base));
  const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  console.log(`notice usable on a first visit: ${Math.round(median(times.map((t) => t.notice)))} ms (median of 3)`);
  console.log(`menu on a return visit: ${Math.round(median(times.map((t) => t.menu)))} ms (median of 3)`);
  const level = await levelFrames(browser, base);
  console.log(`level at 1280x720, driving: ${level.fps.toFixed(1)} fps; the frame's own work ` +
              `${(level.stepMs + level.drawMs).toFixed(2)} ms (game step ${level.stepMs.toFixed(2)}, ` +
              `draw calls ${level.drawMs.toFixed(2)})`);
} finally {
  await browser.close();
  server.close();
}
