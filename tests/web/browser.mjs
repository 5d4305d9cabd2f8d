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
import {before, after} from 'node:test';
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

// `autoplayPolicy` is chromium's: by default sound may start without a
// gesture; a player's browser waits for one ('document-user-activation-required').
export async function launch({width = 1280, height = 720, autoplayPolicy = 'no-user-gesture-required'} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'busway-chromium-'));
  const args = [
    '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-features=Translate,MediaRouter,OptimizationHints', `--autoplay-policy=${autoplayPolicy}`,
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

// A page of the browser whose console lines are kept, in order. `viewport`
// (puppeteer's, e.g. with hasTouch or deviceScaleFactor) and `beforeLoad(page)`
// (to put fakes in place before the page's own script runs) take effect
// before the address is opened.
export async function openPage(browser, url, {viewport, beforeLoad} = {}) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push(`pageerror: ${error.message}`));
  if (viewport) await page.setViewport(viewport);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url, {waitUntil: 'load'});
  return {page, lines};
}

// What a test file's tests share, started before the first and stopped after
// the last: the local server (`base` is its address) and, from useBrowser,
// one browser (`launch`'s options); `open(path, options)` opens a page of the
// game at PATH on the server, as openPage does.
function useSession(launchOptions) {
  const session = {server: null, base: null, browser: null};
  session.open = (path, options) => openPage(session.browser, `${session.base}${path}`, options);
  before(async () => {
    Object.assign(session, await serve());
    if (launchOptions) session.browser = await launch(launchOptions);
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
  });
  return session;
}

export const useServer = () => useSession(null);
export const useBrowser = (launchOptions = {}) => useSession(launchOptions);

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

// Where the game shows the control NAME (CSS pixels, from the page's hook),
// once a tap would reach it; the game's reason why not on a timeout.
export async function controlRect(page, name, timeoutMs = 20000) {
  const start = Date.now();
  let rect;
  while (Date.now() - start < timeoutMs) {
    rect = await page.evaluate((n) => window.buswayControlRect?.(n) ?? {error: 'the page has no control hook'}, name);
    if (!rect.error) return rect;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`"${name}" was not there to press within ${timeoutMs} ms: ${rect.error}`);
}

// A mouse click, or with `touch` a tap, at the centre of the control NAME.
export async function pressControl(page, name, {touch = false} = {}) {
  const r = await controlRect(page, name);
  const x = r.x + r.width / 2, y = r.y + r.height / 2;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

// Keeps a screenshot in build-web/shots/ for a person to look at.
export function keepShot(name, png) {
  const folder = join(pageRoot, 'shots');
  mkdirSync(folder, {recursive: true});
  writeFileSync(join(folder, name), png);
}
