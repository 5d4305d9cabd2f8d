// A touch screen: taps reach the game as the mouse's presses do (the first
// finger drives the pointer), so the dialogs and the touch pads take them.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serve, launch, openPage, waitForLine} from './browser.mjs';

let server, base, browser;
before(async () => {
  ({server, base} = await serve());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

test('taps answer the first visit\'s dialogs', async () => {
  const {page, lines} = await openPage(browser, 'about:blank');
  await page.setViewport({width: 1280, height: 720, hasTouch: true, isMobile: false});
  await page.goto(`${base}/busway.html`, {waitUntil: 'load'});
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  await page.waitForFunction(() => window.buswayReady === true);
  await new Promise((done) => setTimeout(done, 500));
  await page.touchscreen.tap(813, 527);  // Accept
  await new Promise((done) => setTimeout(done, 800));
  assert.ok(!lines.some((l) => l.includes('SDK VERSION')), 'the services started before consent was given');
  await page.touchscreen.tap(813, 460);  // Yes
  await waitForLine(lines, 'SDK VERSION: 4.0', 10000);
  await waitForLine(lines, 'Scene loaded: MainMenu (1)');
  await page.close();
});
