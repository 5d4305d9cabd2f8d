// What every browser test shares: the local server over the built page, and
// Debian's chromium headless with WebGL (software, swiftshader) driven by
// puppeteer-core. Only loopback traffic: chromium's own background
// connections are switched off, and the page talks to the local server alone.
import {mkdtempSync, mkdirSync, rmSync, existsSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {startServer} from '../../app/web/serve.mjs';

export const sourceRoot = fileURLToPath(new URL('../..', import.meta.url));
export const pageRoot = process.env.BUSWAY_WEB_BUILD || join(sourceRoot, 'build-web');

// puppeteer-core is installed beside the page (scripts/test.sh --web runs
// npm ci there), so the source tree holds no node_modules.
const modules = process.env.BUSWAY_WEB_MODULES || join(pageRoot, 'web-tests');
const loaded = await import(pathToFileURL(createRequire(join(modules, 'package.json')).resolve('puppeteer-core')));
const puppeteer = loaded.default?.launch ? loaded.default : loaded;

// chromium on PATH, or where BUSWAY_CHROMIUM says.
export function findChromium() {
  if (process.env.BUSWAY_CHROMIUM) return process.env.BUSWAY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('chromium is not installed (scripts/install-deps.sh --web installs it)');
}

// The server over build-web/, with tests/scripts beside it at /scripts/ and
// the fixtures of these tests at /fixtures/.
export async function serve() {
  if (!existsSync(join(pageRoot, 'busway.html'))) {
    throw new Error(`no page in ${pageRoot}: run scripts/build-web.sh first`);
  }
  const server = await startServer({root: pageRoot, extraRoots: {
    '/scripts/': join(sourceRoot, 'tests', 'scripts'),
    '/fixtures/': join(sourceRoot, 'tests', 'web', 'fixtures'),
  }});
  return {server, base: `http://127.0.0.1:${server.address().port}`};
}

export async function launch({width = 1280, height = 720} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'busway-chromium-'));
  const args = [
    '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-features=Translate,MediaRouter,OptimizationHints', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
  ];
  // Chromium's sandbox cannot start as root; a player's browser keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, defaultViewport: {width, height},
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page of the browser whose console lines are kept, in order.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push(`pageerror: ${error.message}`));
  await page.goto(url, {waitUntil: 'load'});
  return {page, lines};
}

// Waits until a console line contains TEXT; the lines seen so far on a timeout.
export async function waitForLine(lines, text, timeoutMs = 60000) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    if (lines.some((line) => line.includes(text))) return;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`no console line with "${text}" within ${timeoutMs} ms; the last lines:\n` +
                  lines.slice(-25).join('\n'));
}

// Keeps a screenshot in build-web/shots/ for a person to look at.
export function keepShot(name, png) {
  const folder = join(pageRoot, 'shots');
  mkdirSync(folder, {recursive: true});
  writeFileSync(join(folder, name), png);
}
