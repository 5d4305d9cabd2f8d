// A player's first visit: the privacy notice, the consent question, then the
// menu; and what they answered is still known after a reload. Played with
// the mouse, pressing the buttons where the game says they are.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, waitForLine, pressControl, keepShot} from './browser.mjs';
import {decodePng, colourSpread} from './png.mjs';

const session = useBrowser();

async function waitForStorage(page) {
  await page.waitForFunction(() => window.buswayStorageBusy && !window.buswayStorageBusy(), {polling: 50});
}

test('a first visit goes from the notice through consent to a drawn menu, and a reload remembers it', async () => {
  const {page, lines} = await session.open('/busway.html');
  await waitForLine(lines, 'Scene loaded: FirstRun (0)');
  await page.waitForFunction(() => window.buswayReady === true);
  // Nothing starts behind the notice, however long the player reads.
  await new Promise((done) => setTimeout(done, 1500));
  assert.ok(!lines.some((l) => l.includes('SDK VERSION')), 'the services started before the notice was answered');

  await pressControl(page, 'PrivacyAccept');
  await new Promise((done) => setTimeout(done, 800));
  assert.ok(!lines.some((l) => l.includes('SDK VERSION')), 'the services started before consent was given');
  await pressControl(page, 'ConsentYes');
  await waitForLine(lines, 'SDK VERSION: 4.0');
  await waitForLine(lines, 'Scene loaded: MainMenu (1)');
  await waitForLine(lines, 'Displayed app open ad');
  // The start-up advert is closed with Escape once its countdown is over.
  await new Promise((done) => setTimeout(done, 5500));
  await page.keyboard.press('Escape');
  await waitForLine(lines, 'Closed app open ad', 5000);
  await new Promise((done) => setTimeout(done, 1000));
  const shot = await page.screenshot();
  keepShot('menu.png', shot);
  const spread = colourSpread(decodePng(shot));
  assert.ok(spread.colours > 40 && spread.commonest < 0.8,
            `the menu looks blank: ${spread.colours} colours, the commonest on ${Math.round(spread.commonest * 100)} %`);
  assert.ok(!lines.some((l) => l.startsWith('pageerror') || l.startsWith('error:')),
            `errors on the way:\n${lines.filter((l) => l.startsWith('pageerror') || l.startsWith('error:')).join('\n')}`);

  // Both answers were stored; the next visit asks nothing and goes to the menu.
  await waitForStorage(page);
  const again = [];
  page.removeAllListeners('console');
  page.on('console', (message) => again.push(message.text()));
  await page.reload({waitUntil: 'load'});
  await waitForLine(again, 'Scene loaded: MainMenu (1)', 30000);
  assert.ok(again.some((l) => l.includes('SDK VERSION: 4.0')), 'the stored consent did not start the services');
  await page.close();
});
