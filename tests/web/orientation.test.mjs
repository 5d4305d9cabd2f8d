// A touch screen held upright is asked to turn sideways (the game's panels are
// laid out for a landscape screen and would run past both edges); held
// sideways, or in a narrow desktop window, the game shows as it is.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, waitForLine, keepShot} from './browser.mjs';

const session = useBrowser();

const turnShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');

test('a phone held upright is asked to turn it, and the request goes when it turns', async () => {
  const phone = {width: 412, height: 860, deviceScaleFactor: 2, hasTouch: true, isMobile: true};
  const {page, lines} = await session.open('/busway.html', {viewport: phone});
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  assert.equal(await turnShown(page), true, 'no request to turn the phone held upright');
  keepShot('turn-upright.png', await page.screenshot());
  await page.setViewport({...phone, width: 860, height: 412});
  assert.equal(await turnShown(page), false, 'the request stays over the game held sideways');
  await page.close();
});

test('a narrow desktop window with a mouse plays without the request', async () => {
  const {page, lines} = await session.open('/busway.html', {viewport: {width: 480, height: 800}});
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  assert.equal(await turnShown(page), false, 'a mouse window was asked to turn');
  await page.close();
});
