// The loading cover shows how far the files have come while they arrive on
// a slow line (the program, the largest, with the data), and goes once the
// game has started.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser} from './browser.mjs';

const session = useBrowser();

// Every width the cover's bar takes, in order, with whether the game had started.
function watchTheBar() {
  window.buswayBar = [];
  addEventListener('DOMContentLoaded', () => {
    const fill = document.getElementById('fill');
    const status = document.getElementById('status');
    new MutationObserver(() => window.buswayBar.push({
      at: performance.now(), percent: parseFloat(fill.style.width), status: status.textContent,
      started: window.buswayReady === true,
      coverShown: !document.getElementById('cover').classList.contains('gone'),
    })).observe(fill, {attributes: true});
  });
}

test('on a slow line the cover\'s bar rises as the data arrives, and the cover goes when the game starts', async () => {
  const {page} = await session.open('/busway.html', {beforeLoad: async (p) => {
    // About 3 MB/s, so the shipped data takes a good part of a second.
    await p.emulateNetworkConditions({download: 3e6, upload: 3e6, latency: 0});
    await p.evaluateOnNewDocument(watchTheBar);
  }});
  await page.waitForFunction(() => window.buswayReady === true, {timeout: 60000, polling: 50});
  const bar = await page.evaluate(() => window.buswayBar);
  const rising = bar.filter((b) => b.percent > 0 && b.percent < 90 && b.status === 'Downloading the game');
  assert.ok(rising.length >= 3, `the bar moved ${rising.length} times while downloading: ${JSON.stringify(bar)}`);
  assert.ok(rising.every((b) => !b.started && b.coverShown), 'the bar moved behind a started game');
  for (let i = 1; i < bar.length; ++i) {
    assert.ok(bar[i].percent >= bar[i - 1].percent, `the bar went back: ${JSON.stringify(bar.slice(i - 1, i + 1))}`);
  }
  assert.equal(bar.at(-1).percent, 100);
  // The data is done first; the bar keeps rising while the program still arrives.
  const ended = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
    .filter((e) => /busway\.(data|wasm)$/.test(e.name)).map((e) => [e.name.split('.').pop(), e.responseEnd])));
  assert.ok(ended.data < ended.wasm, `the data arrived after the program: ${JSON.stringify(ended)}`);
  const whileProgram = bar.filter((b) => b.at > ended.data && b.at < ended.wasm);
  assert.ok(whileProgram.length >= 3,
            `the bar moved ${whileProgram.length} times while only the program was arriving (${JSON.stringify(ended)}): ` +
            JSON.stringify(bar));
  assert.ok(await page.evaluate(() => document.getElementById('cover').classList.contains('gone')), 'the cover stayed');
  await page.close();
});
