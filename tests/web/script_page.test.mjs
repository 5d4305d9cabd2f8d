// busway.html?script=URL: a level played to the finish and drawn, and what
// the page reports for a script that holds, fails or cannot run, beside what
// the headless runner says of the same script.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {useBrowser, keepShot, sourceRoot} from './browser.mjs';
import {decodePng, colourSpread} from './png.mjs';

const native = process.env.BUSWAY_NATIVE || join(sourceRoot, 'build-tests', 'app', 'busway');
const fixtures = join(sourceRoot, 'tests', 'web', 'fixtures');

const session = useBrowser();

async function playInPage(query) {
  const {page, lines} = await session.open(`/busway.html?${query}`);
  await page.waitForFunction(() => window.buswayScript?.done, {timeout: 240000, polling: 100});
  return {page, lines, result: await page.evaluate(() => window.buswayScript)};
}

function playHeadless(script, extra = []) {
  const dir = mkdtempSync(join(tmpdir(), 'busway-headless-'));
  try {
    const run = spawnSync(native, ['--headless', '--data-dir', dir, ...extra, '--script', script], {encoding: 'utf8'});
    return {status: run.status, stdout: run.stdout.split('\n').filter(Boolean), stderr: run.stderr.trim()};
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

test('a level played to the finish in the page ends drawn, with the runner\'s console lines', async () => {
  const {page, lines, result} = await playInPage('script=/fixtures/finish_level.script&scene=2');
  assert.deepEqual(result, {done: true, status: 0, message: 'every expectation held'});
  const shot = await page.screenshot();
  keepShot('level.png', shot);
  const spread = colourSpread(decodePng(shot));
  assert.ok(spread.colours > 40 && spread.commonest < 0.8,
            `the level looks blank: ${spread.colours} colours, the commonest on ${Math.round(spread.commonest * 100)} %`);
  // Every line the headless runner prints, the page's console shows, in order
  // (but the first, which names the folders of the run).
  const headless = playHeadless(join(fixtures, 'finish_level.script'), ['--scene', '2']);
  assert.equal(headless.status, 0);
  let at = 0;
  for (const line of headless.stdout.filter((l) => !/^Busway \S+ starting at scene/.test(l))) {
    const found = lines.indexOf(line, at);
    assert.ok(found >= 0, `the page's console lacks "${line}" (after line ${at})`);
    at = found + 1;
  }
  await page.close();
});

for (const [script, status] of [['fails_at_line_3.script', 1], ['unknown_command.script', 2]]) {
  test(`${script} reports status ${status} and the runner's reason`, async () => {
    const {page, result} = await playInPage(`script=/fixtures/${script}`);
    const headless = playHeadless(join(fixtures, script));
    assert.equal(headless.status, status);
    assert.deepEqual(result, {done: true, status, message: headless.stderr.split('\n').pop()});
    await page.close();
  });
}

test('a script address that answers nothing is a bad script', async () => {
  const {page, result} = await playInPage('script=/fixtures/no_such.script');
  assert.equal(result.status, 2);
  assert.match(result.message, /no_such\.script: HTTP status 404/);
  await page.close();
});
