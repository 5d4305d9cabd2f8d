// A game controller in the page: the browser's Gamepad API (here a fake
// standard-mapped pad behind navigator.getGamepads, plugged in while the game
// runs, as a browser shows a pad only once it is touched) drives as the
// desktop's pad does: A skips the intro, Start and B work the pause panel,
// the right trigger drives and the stick steers.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, waitForLine, controlRect} from './browser.mjs';

const session = useBrowser();

// The standard mapping's places: buttons 0 A, 1 B, 7 right trigger, 9 Start; axis 0 the left stick across.
const kA = 0, kB = 1, kRightTrigger = 7, kStart = 9, kLeftX = 0;

function installFakePad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
               timestamp: 1, axes: [0, 0, 0, 0], buttons};
  let plugged = false;
  Object.defineProperty(navigator, 'getGamepads', {value: () => [plugged ? pad : null, null, null, null]});
  window.testPad = {
    plugIn() {
      plugged = true;
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', {value: pad});
      window.dispatchEvent(event);
    },
    button(index, value) {
      buttons[index] = {pressed: value > 0.5, touched: value > 0, value};
      pad.timestamp += 1;
    },
    axis(index, value) {
      pad.axes[index] = value;
      pad.timestamp += 1;
    },
  };
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function press(page, button) {
  await page.evaluate((b) => window.testPad.button(b, 1), button);
  await sleep(150);
  await page.evaluate((b) => window.testPad.button(b, 0), button);
  await sleep(150);
}

// Waits until a tap would no longer reach the control NAME (hidden, closed).
async function waitUntilGone(page, name, timeoutMs = 5000) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    if ((await page.evaluate((n) => window.buswayControlRect(n), name)).error) return;
    await sleep(50);
  }
  assert.fail(`"${name}" was still there after ${timeoutMs} ms`);
}

test('a pad plugged in during the intro skips it, pauses, drives and steers', async () => {
  const {page, lines} = await session.open('/busway.html?scene=2', {beforeLoad: (p) => p.evaluateOnNewDocument(installFakePad)});
  await waitForLine(lines, 'Scene loaded: Gameplay (2)');
  await page.evaluate(() => window.testPad.plugIn());
  await waitForLine(lines, 'Game controller connected: Standard Gamepad', 5000);

  // The intro's flight lasts longer than this; A ends it at once.
  assert.ok((await page.evaluate(() => window.buswayControlRect('Pause'))).error, 'the level started before the intro');
  await press(page, kA);
  await controlRect(page, 'Pause', 3000);

  await press(page, kStart);
  await controlRect(page, 'Resume', 3000);
  await press(page, kB);
  await waitUntilGone(page, 'Resume');

  // Full left on the stick with the trigger down: the bus turns off the road
  // into the barrier, which only steering does (straight on, level 1 ends at the finish).
  await page.evaluate((a, b) => {
    window.testPad.axis(a, -1);
    window.testPad.button(b, 1);
  }, kLeftX, kRightTrigger);
  await controlRect(page, 'SkipFailedLevel', 30000);
  assert.ok(!lines.some((l) => l.startsWith('Level result:')), 'the bus drove to the finish: the stick did not steer');
  await page.close();
});
