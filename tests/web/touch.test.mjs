// A touch screen: taps reach the game as the mouse's presses do (the first
// finger drives the pointer), so the dialogs and the touch pads take them.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, waitForLine, pressControl} from './browser.mjs';

const session = useBrowser();

test('taps answer the first visit\'s dialogs', async () => {
  const {page, lines} = await session.open('/busway.html', {viewport: {width: 1280, height: 720, hasTouch: true}});
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  await page.waitForFunction(() => window.buswayReady === true);
  await pressControl(page, 'PrivacyAccept', {touch: true});
  await new Promise((done) => setTimeout(done, 800));
  assert.ok(!lines.some((l) => l.includes('SDK VERSION')), 'the services started before consent was given');
  await pressControl(page, 'ConsentYes', {touch: true});
  await waitForLine(lines, 'SDK VERSION: 4.0', 10000);
  await waitForLine(lines, 'Scene loaded: MainMenu (1)');
  await page.close();
});
