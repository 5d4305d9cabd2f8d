// A touch screen: taps reach the game as the mouse's presses do, so the
// dialogs take them; and two thumbs drive at once, one holding the gas while
// the other steers, each finger a pointer of its own.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, waitForLine, pressControl, controlRect} from './browser.mjs';

const session = useBrowser();
const touchScreen = {width: 1280, height: 720, hasTouch: true};
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

test('taps answer the first visit\'s dialogs', async () => {
  const {page, lines} = await session.open('/busway.html', {viewport: touchScreen});
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  await page.waitForFunction(() => window.buswayReady === true);
  await pressControl(page, 'PrivacyAccept', {touch: true});
  await pause(800);
  assert.ok(!lines.some((l) => l.includes('SDK VERSION')), 'the services started before consent was given');
  await pressControl(page, 'ConsentYes', {touch: true});
  await waitForLine(lines, 'SDK VERSION: 4.0', 10000);
  await waitForLine(lines, 'Scene loaded: MainMenu (1)');
  await page.close();
});

// Where the bus stands against its spawn point: metres ahead and to the right.
async function placement(page) {
  const at = await page.evaluate(() =>
    JSON.parse(window.Module.ccall('busway_placement', 'string', ['string', 'string'], ['Vehicle 01', 'SpawnPoint'])));
  assert.ok(!at.error, at.error);
  return at;
}

// Polls the placement until `done(at)` holds; the last one seen either way,
// so a slow software-drawn page is given its time rather than a fixed one.
async function placementWhen(page, done, timeoutMs = 15000) {
  const start = Date.now();
  let at = await placement(page);
  while (!done(at) && Date.now() - start < timeoutMs) {
    await pause(100);
    at = await placement(page);
  }
  return at;
}

async function held(page, name) {
  const pad = await page.evaluate((n) => JSON.parse(window.Module.ccall('busway_held', 'string', ['string'], [n])), name);
  assert.ok(!pad.error, pad.error);
  return pad.held;
}

const centre = (r) => ({x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2)});

test('two fingers hold the gas and steer together; lifting one leaves the other held, and a cancel lets go', async () => {
  const {page, lines} = await session.open('/busway.html?scene=2', {viewport: touchScreen});
  await waitForLine(lines, 'Scene loaded: Gameplay (2)');
  await page.waitForFunction(() => window.buswayReady === true);
  // A first tap skips the level's intro and brings the touch pads up.
  await pause(2500);
  await page.touchscreen.tap(640, 420);
  const gas = centre(await controlRect(page, 'Gas'));
  const right = centre(await controlRect(page, 'Right'));
  const start = await placement(page);

  // Chromium's touchStart lists the fingers down, the new one with those
  // already there; touchEnd lists the ones that lift.
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  const gasThumb = {...gas, id: 1}, steeringThumb = {...right, id: 2};
  await touch('touchStart', [gasThumb]);
  await pause(100);
  await touch('touchStart', [gasThumb, steeringThumb]);
  const turned = await placementWhen(page, (at) => at.ahead > start.ahead + 1.5);
  assert.ok(turned.ahead > start.ahead + 1, `the bus did not go forward: ${JSON.stringify({start, turned})}`);
  assert.ok(turned.right > start.right + 0.2, `the bus did not turn right: ${JSON.stringify({start, turned})}`);

  assert.ok(await held(page, 'Gas') && await held(page, 'Right'));

  await touch('touchEnd', [steeringThumb]);  // the steering thumb lifts
  await page.waitForFunction(() => JSON.parse(window.Module.ccall('busway_held', 'string', ['string'], ['Right'])).held === false,
                             {timeout: 5000, polling: 50});
  assert.ok(await held(page, 'Gas'), 'the gas let go with the steering thumb');
  const on = await placementWhen(page, (at) => at.ahead > turned.ahead + 1);
  assert.ok(on.ahead > turned.ahead + 1, `the bus stopped: ${JSON.stringify({turned, on})}`);
  // A touch the browser cancels lets go, as a lifted one does.
  await touch('touchCancel', []);
  await page.waitForFunction(() => JSON.parse(window.Module.ccall('busway_held', 'string', ['string'], ['Gas'])).held === false,
                             {timeout: 5000, polling: 50});
  await cdp.detach();
  assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.filter((l) => l.startsWith('pageerror')).join('\n'));
  await page.close();
});
