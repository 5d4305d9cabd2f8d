// Sound in a player's browser, which starts none before the player's first
// gesture: the game opens its sound device at once (and plays on, silent),
// and the first click or key lets the menu's music be heard.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, waitForLine} from './browser.mjs';

const session = useBrowser({autoplayPolicy: 'document-user-activation-required'});

// The state of the page's audio context and the loudest sample the game's
// sound node gave over the last 2048 (a listener tapped onto its output).
const hearing = (page) => page.evaluate(() => {
  const sdl = Module.SDL2;
  if (!sdl?.audio?.scriptProcessorNode) return {state: 'no sound device'};
  if (!window.testListener) {
    window.testListener = sdl.audioContext.createAnalyser();
    window.testListener.fftSize = 2048;
    sdl.audio.scriptProcessorNode.connect(window.testListener);
  }
  const samples = new Float32Array(2048);
  window.testListener.getFloatTimeDomainData(samples);
  return {state: sdl.audioContext.state, peak: samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0)};
});

const kGestures = [
  ['a click', (page) => page.mouse.click(5, 5)],
  ['a key', (page) => page.keyboard.press('Shift')],
];

for (const [gesture, make] of kGestures) {
  test(`the menu's music is heard after ${gesture}, and not before`, async () => {
    const {page, lines} = await session.open('/busway.html?scene=1');
    await waitForLine(lines, 'Scene loaded: MainMenu (1)');
    await new Promise((done) => setTimeout(done, 1000));
    assert.deepEqual(await hearing(page), {state: 'suspended', peak: 0});
    assert.ok(!lines.some((l) => l.includes('No sound')), lines.filter((l) => l.includes('No sound')).join('\n'));
    await make(page);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 5000});
    await new Promise((done) => setTimeout(done, 1000));
    const heard = await hearing(page);
    assert.ok(heard.peak > 0.01, `silence after ${gesture}: ${JSON.stringify(heard)}`);
    await page.close();
  });
}
