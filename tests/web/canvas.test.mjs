// The canvas fills the window and follows its size and the device's pixel
// ratio: its drawing buffer is the window's size times the ratio, the game
// lays out for it, and the picture is drawn where the game lays it out (not
// stretched from an older size, not blank); a press still lands.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, waitForLine, controlRect, pressControl, keepShot} from './browser.mjs';
import {decodePng, boundsOf} from './png.mjs';

const session = useBrowser();

// The privacy notice's Accept button is the only green on the first screen.
const isAcceptGreen = (r, g, b) => g > 140 && r < 110 && b < 110;

const kWindows = [
  {width: 1280, height: 720, deviceScaleFactor: 1},
  {width: 900, height: 700, deviceScaleFactor: 2},
  {width: 480, height: 800, deviceScaleFactor: 1.5},  // a phone held upright
];

const nextFrames = (page) => page.evaluate(() => new Promise((done) =>
  requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done)))));

test('the canvas follows the window\'s size and pixel ratio, and the notice is drawn where it is laid out', async () => {
  const {page, lines} = await session.open('/busway.html', {viewport: kWindows[0]});
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  await controlRect(page, 'PrivacyAccept');
  await new Promise((done) => setTimeout(done, 600));  // the notice's fade-in
  for (const window of kWindows) {
    const name = `${window.width}x${window.height}@${window.deviceScaleFactor}`;
    await page.setViewport(window);
    const buffer = {width: Math.round(window.width * window.deviceScaleFactor),
                    height: Math.round(window.height * window.deviceScaleFactor)};
    await page.waitForFunction((w, h) => {
      const c = document.getElementById('canvas');
      return c.width === w && c.height === h;
    }, {timeout: 5000, polling: 20}, buffer.width, buffer.height)
      .catch(async () => {
        const seen = await page.evaluate(() => [canvas.width, canvas.height]);
        assert.fail(`${name}: the canvas' buffer is ${seen.join('x')}, not ${buffer.width}x${buffer.height}`);
      });
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height};
    });
    assert.deepEqual(box, {x: 0, y: 0, width: window.width, height: window.height}, `${name}: the canvas does not fill the window`);
    await nextFrames(page);
    const laidOut = await controlRect(page, 'PrivacyAccept');
    const shot = await page.screenshot();
    keepShot(`notice-${name}.png`, shot);
    const drawn = boundsOf(decodePng(shot), isAcceptGreen);
    assert.ok(drawn, `${name}: no Accept button in the picture`);
    // Device pixels on both sides; a pixel or two of edge smoothing allowed.
    const s = window.deviceScaleFactor;
    for (const key of ['x', 'y', 'width', 'height']) {
      assert.ok(Math.abs(drawn[key] - laidOut[key] * s) <= 3,
                `${name}: Accept is drawn at ${JSON.stringify(drawn)}, laid out at ` +
                `${JSON.stringify(Object.fromEntries(Object.entries(laidOut).map(([k, v]) => [k, Math.round(v * s)])))}`);
    }
  }
  // A press at the last size reaches the game where the player sees the button.
  await pressControl(page, 'PrivacyAccept');
  await controlRect(page, 'ConsentYes');
  await page.close();
});
