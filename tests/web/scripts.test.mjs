// Every script of tests/scripts plays in the page with the status the headless
// runner gives it. A group of launches (relaunch/ and the like) plays in one
// browser profile, each launch a page load on the storage the last one left.
// A script's "# run:" line becomes the page's address: --scene N as scene=N,
// a fixture file (@SCRIPT_DIR@) as its address on the local server.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, relative} from 'node:path';
import {useServer, launch, sourceRoot} from './browser.mjs';

const scriptsRoot = join(sourceRoot, 'tests', 'scripts');
const native = process.env.BUSWAY_NATIVE || join(sourceRoot, 'build-tests', 'app', 'busway');

// The launches of each test: a lone script, or the scripts of a folder in order.
function scriptGroups() {
  const groups = [];
  for (const name of readdirSync(scriptsRoot).sort()) {
    const path = join(scriptsRoot, name);
    if (name.endsWith('.script')) groups.push([path]);
    else if (statSync(path).isDirectory() && name !== 'fixtures') {
      const launches = readdirSync(path).filter((n) => n.endsWith('.script')).sort().map((n) => join(path, n));
      if (launches.length) groups.push(launches);
    }
  }
  return groups;
}

// The arguments of the script's "# run:" line, with @SCRIPT_DIR@ resolved by `dir`.
function runArguments(path, dir) {
  const line = readFileSync(path, 'utf8').split('\n').find((l) => l.startsWith('# run: '));
  return line ? line.slice('# run: '.length).trim().split(/\s+/).map((a) => a.replaceAll('@SCRIPT_DIR@', dir)) : [];
}

function pageQuery(path, base) {
  const folder = `${base}/scripts/${relative(scriptsRoot, join(path, '..'))}`.replace(/\/$/, '');
  const args = runArguments(path, folder);
  const query = new URLSearchParams({script: `/scripts/${relative(scriptsRoot, path)}`});
  for (let i = 0; i < args.length; i += 2) {
    const value = args[i + 1].replace(/^file:\/\/(?=http)/, '');
    query.set(args[i].replace(/^--/, ''), value);
  }
  return query.toString();
}

// The headless runner's status for each launch of a group, on one data folder.
function headlessStatuses(group) {
  const dir = mkdtempSync(join(tmpdir(), 'busway-headless-'));
  try {
    return group.map((path) => {
      const args = ['--headless', '--data-dir', dir, ...runArguments(path, join(path, '..')), '--script', path];
      try {
        execFileSync(native, args, {stdio: 'ignore', timeout: 300000});
        return 0;
      } catch (error) {
        if (typeof error.status !== 'number') throw error;
        return error.status;
      }
    });
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// Each group plays in a browser of its own: a fresh profile, fresh storage.
const session = useServer();

for (const group of scriptGroups()) {
  const name = relative(scriptsRoot, group.length > 1 ? join(group[0], '..') : group[0]);
  test(`${name} gives the headless status in the page`, async () => {
    const expected = headlessStatuses(group);
    const browser = await launch({width: 640, height: 360});
    try {
      const page = await browser.newPage();
      const seen = [];
      for (const path of group) {
        const lines = [];
        page.removeAllListeners('console');
        page.on('console', (message) => lines.push(message.text()));
        await page.goto(`${session.base}/busway.html?${pageQuery(path, session.base)}`, {waitUntil: 'load'});
        await page.waitForFunction(() => window.buswayScript?.done, {timeout: 240000, polling: 100});
        const result = await page.evaluate(() => window.buswayScript);
        // The next launch reads what this one stored.
        await page.waitForFunction(() => !window.buswayStorageBusy || !window.buswayStorageBusy(), {polling: 50});
        seen.push({script: relative(scriptsRoot, path), status: result.status, message: result.message,
                   last: lines.slice(-5)});
      }
      assert.deepEqual(seen.map((s) => s.status), expected, JSON.stringify(seen, null, 1));
    } finally {
      await browser.close();
    }
  });
}
