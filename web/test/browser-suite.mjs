// The browser suite: the page of build-web/ in headless Chromium (software WebGL 2 through
// SwiftShader), driven over the DevTools protocol with puppeteer-core, played as a player on a
// phone would: touches, a held finger, a reload. A console error fails the test it happens in.
//   node --test web/test/browser-suite.mjs
//   SKYRAMP_PUPPETEER  folder holding node_modules/puppeteer-core (test.sh installs it)
//   SKYRAMP_NATIVE     the native skyramp binary, for the autoplay comparison
//   SKYRAMP_CHROMIUM   the browser (default: chromium on PATH)
//   SKYRAMP_WEB_SHOTS  folder for the pictures taken (default build-web/shots)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchBrowser, until, watchConsole } from './browser.mjs';
import { serve } from '../serve.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const pageFolder = join(root, 'build-web');
const shots = process.env.SKYRAMP_WEB_SHOTS ?? join(pageFolder, 'shots');
const native = process.env.SKYRAMP_NATIVE ?? join(root, 'build', 'skyramp');
mkdirSync(shots, { recursive: true });

// A phone held upright: 360 x 640 CSS pixels at 1.5 device pixels each, with touch.
const phone = { width: 360, height: 640, deviceScaleFactor: 1.5, hasTouch: true, isMobile: true };

let server;
let browser;
let address;

before(async () => {
  server = await serve(pageFolder);
  address = `http://127.0.0.1:${server.address().port}/skyramp.html`;
  browser = await launchBrowser(createRequire(join(process.env.SKYRAMP_PUPPETEER ?? root, 'x')));
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page in a context of its own (its own IndexedDB), with its console watched.
async function openPage(query = '', viewport = phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const console = watchConsole(page);
  await page.goto(address + query);
  return { context, page, console };
}

const dump = (page) => page.evaluate(() => window.skyramp.dumpState());
const target = (state, name) => state?.screen?.targets?.find((t) => t.name === name);
// Where a target is in CSS pixels: the dump gives device pixels from the top left.
function at(state, name) {
  const t = target(state, name);
  assert.ok(t, `no target '${name}' among ${state?.screen?.targets?.map((x) => x.name)}`);
  const scale = state.screen.width / phone.width;
  return { x: t.x / scale, y: t.y / scale };
}
// The target shows wholly on the screen, its centre where it was a frame before (its screen has
// stopped sliding in; a pulse may still scale it, so its size is not compared). Two dumps of one
// frame say nothing: the first frames of a page may take longer than a poll.
function settled(name) {
  return (now, previous) => {
    const a = target(now, name);
    const b = target(previous, name);
    if (!a || !b || now.frame <= previous.frame) return false;
    if (Math.abs(a.x - b.x) >= 0.5 || Math.abs(a.y - b.y) >= 0.5) return false;
    const { width, height } = now.screen;
    return a.x - a.width / 2 >= 0 && a.x + a.width / 2 <= width &&
      a.y - a.height / 2 >= 0 && a.y + a.height / 2 <= height;
  };
}

// The button that opens the parachute, once it shows.
const parachuteButton = (state) =>
  ['Open_parasuit', 'Open_PR', 'Parachute'].find((name) => target(state, name));

async function tap(page, state, name) {
  const { x, y } = at(state, name);
  await page.touchscreen.tap(x, y);
}

// Plays one level by touch, as the native window test does by mouse: start, gas held with a
// finger, the parachute, down on the tiles; a landing off them is tried again (three tries).
async function playLevel(page) {
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const ramp = await until(page, (s, p) => s.gameState === 'Playing' && s.car.state === 'Ramp' &&
      settled('Gas')(s, p), 'the car waits on the ramp');
    const gas = at(ramp, 'Gas');
    await page.touchscreen.touchStart(gas.x, gas.y);
    // Gas is held for 1.3 s of the game's time, however slowly the page draws.
    const pressed = (await dump(page)).time;
    await until(page, (s) => s.car.speed > 1 && s.car.position[2] > ramp.car.position[2],
      'the car drives off under gas');
    await until(page, (s) => s.time >= pressed + 1.3, 'gas held for 1.3 s');
    await page.touchscreen.touchEnd();
    const flying = await until(page, (s) => s.car.state === 'Fly' && parachuteButton(s),
      'the car flies, the parachute button shows');
    await tap(page, flying, parachuteButton(flying));
    await until(page, (s) => s.car.isParachuteOpen === true, 'the parachute opens');
    const judged = await until(page, (s) => s.run.verdict !== 'none', 'the car lands');
    if (judged.run.verdict === 'completed') {
      return until(page, (s, p) => s.gameState === 'Finished' && settled('NextLevelButton')(s, p),
        'the level complete screen');
    }
    const again = await until(page, (s, p) => settled('Revive Button')(s, p) ||
      settled('Tap To Restart')(s, p), 'the way back into the level');
    await tap(page, again, target(again, 'Revive Button') ? 'Revive Button' : 'Tap To Restart');
  }
  assert.fail('no landing on the tiles in three tries');
}

// What a picture holds: how many colours, the mean colour of its top third, and the share of
// its pixels in the game's orange (the title and the start button).
function pictureStats(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data: pixels } = context.getImageData(0, 0, image.width, image.height);
    const colours = new Set();
    const top = [0, 0, 0];
    let orange = 0;
    const topEnd = 4 * image.width * Math.floor(image.height / 3);
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      colours.add((r << 16) | (g << 8) | b);
      if (i < topEnd) [top[0], top[1], top[2]] = [top[0] + r, top[1] + g, top[2] + b];
      if (r > 200 && g > 100 && g < 180 && b < 80) ++orange;
    }
    const count = topEnd / 4;
    return { colours: colours.size, top: top.map((c) => c / count),
      orange: orange / (pixels.length / 4) };
  }, png);
}

describe('the page in a phone browser', () => {
  let context;
  let page;
  let console;

  before(async () => {
    ({ context, page, console } = await openPage());
  });
  after(async () => context?.close());

  it('draws the welcome screen at the device pixel ratio', async () => {
    const welcome = await until(page, settled('Tap To Start'), 'the welcome screen');
    assert.deepEqual(welcome.openedScreens, ['Welcome']);
    assert.equal(welcome.screen.width, phone.width * phone.deviceScaleFactor);
    assert.equal(welcome.screen.height, phone.height * phone.deviceScaleFactor);
    assert.ok(welcome.render.drawCalls > 0, 'the scene is drawn');
    const png = await page.screenshot({ encoding: 'base64' });
    writeFileSync(join(shots, 'welcome.png'), Buffer.from(png, 'base64'));
    const picture = await pictureStats(page, png);
    // A drawn scene and its UI: thousands of colours, a blue sky above, the orange title and
    // button.
    assert.ok(picture.colours > 2000, `only ${picture.colours} colours`);
    assert.ok(picture.top[2] > picture.top[0] + 10, `the top third is not sky: ${picture.top}`);
    assert.ok(picture.orange > 0.03, `${picture.orange} of the picture is orange`);
    console.assertClean();
  });

  it('follows the phone turned on its side and back', async () => {
    await page.setViewport({ ...phone, width: phone.height, height: phone.width });
    const side = await until(page, (s, p) => s.screen.width === 960 && settled('Tap To Start')(s, p),
      'the canvas in landscape');
    assert.equal(side.screen.height, 540);
    await page.setViewport(phone);
    await until(page, (s, p) => s.screen.width === 540 && settled('Tap To Start')(s, p),
      'the canvas upright again');
    console.assertClean();
  });

  it('starts on a tap, drives on a held finger and completes a level', async () => {
    const welcome = await until(page, settled('Tap To Start'), 'the welcome screen');
    await tap(page, welcome, 'Tap To Start');
    const complete = await playLevel(page);
    assert.deepEqual(complete.openedScreens, ['Game', 'LevelComplete']);
    assert.equal(complete.currentLevel, 2);
    assert.ok(complete.settings.CoinsAmount > 0);
    await page.screenshot({ path: join(shots, 'complete.png') });
    console.assertClean();
  });

  it('keeps the level and the coins over a reload', async () => {
    const before = await dump(page);
    await page.evaluate(() => window.skyramp.storeWritten());
    await page.reload();
    const welcome = await until(page, settled('Tap To Start'), 'the welcome screen again');
    assert.equal(welcome.currentLevel, before.currentLevel);
    assert.equal(welcome.settings.CoinsAmount, before.settings.CoinsAmount);
    assert.equal(welcome.settings.GameLaunchCount, before.settings.GameLaunchCount + 1);
    console.assertClean();
  });

  it('turns the sound effects off and keeps them off', async () => {
    const welcome = await until(page, settled('SettingsButton'), 'the welcome screen');
    await tap(page, welcome, 'SettingsButton');
    const settings = await until(page, settled('SFX'), 'the settings screen');
    const muted = settings.settings.IsSFXMuted ?? 0;
    await tap(page, settings, 'SFX');
    const toggled = await until(page, (s) => (s.settings.IsSFXMuted ?? 0) !== muted,
      'the sound effects setting changes');
    await page.evaluate(() => window.skyramp.storeWritten());
    await page.reload();
    const reloaded = await until(page, settled('Tap To Start'), 'the welcome screen again');
    assert.equal(reloaded.settings.IsSFXMuted, toggled.settings.IsSFXMuted);
    console.assertClean();
  });
});

describe('the headless page', () => {
  // The native run's line for each seed: the page must print the very same.
  for (let seed = 1; seed <= 10; ++seed) {
    it(`prints the native autoplay line for seed ${seed}`, async () => {
      const data = mkdtempSync(join(tmpdir(), 'skyramp-web-'));
      let expected;
      try {
        expected = execFileSync(native, ['--headless', '--autoplay', '--seed', String(seed),
          '--data-dir', data, '--dump-state', join(data, 'state.json'), '--log-level', 'warning'],
        { encoding: 'utf8' }).trim().split('\n').filter((l) => l.startsWith('autoplay:'));
      } finally {
        rmSync(data, { recursive: true, force: true });
      }
      assert.equal(expected.length, 1, 'the native run prints one autoplay line');
      const { context, page, console } = await openPage(`?seed=${seed}&autoplay=1&headless=1&log-level=warning`);
      try {
        const line = await console.line((l) => l.startsWith('autoplay:'));
        assert.equal(line, expected[0]);
        const state = await dump(page);
        assert.equal(state.frame > 0 && state.gameState !== undefined, true);
        console.assertClean();
      } finally {
        await context.close();
      }
    });
  }
});

describe('the page whose module arrives late', () => {
  // The store is read back from IndexedDB while the module downloads: here it is all read before
  // the module has even arrived, and must still be there for the game.
  it('keeps the sound effects setting over a reload', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().endsWith('.wasm')) setTimeout(() => request.continue(), 1000);
      else request.continue();
    });
    const console = watchConsole(page);
    try {
      await page.goto(address);
      const welcome = await until(page, settled('SettingsButton'), 'the welcome screen');
      await tap(page, welcome, 'SettingsButton');
      const settings = await until(page, settled('SFX'), 'the settings screen');
      await tap(page, settings, 'SFX');
      const toggled = await until(page, (s) => (s.settings.IsSFXMuted ?? 0) === 1,
        'the sound effects off');
      await page.evaluate(() => window.skyramp.storeWritten());
      await page.reload();
      const reloaded = await until(page, settled('Tap To Start'), 'the welcome screen again');
      assert.equal(reloaded.settings.IsSFXMuted, toggled.settings.IsSFXMuted);
      console.assertClean();
    } finally {
      await context.close();
    }
  });
});

describe('the page that cannot keep its store', () => {
  it('runs in memory with one console error', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    // No IndexedDB, as in some private windows.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    const console = watchConsole(page);
    try {
      await page.goto(address);
      const welcome = await until(page, settled('Tap To Start'), 'the welcome screen');
      assert.deepEqual(welcome.openedScreens, ['Welcome']);
      const errors = console.errors();
      assert.equal(errors.length, 1, errors.join('\n'));
      assert.match(errors[0], /^Settings store: IndexedDB cannot be opened/);
    } finally {
      await context.close();
    }
  });
});

describe('the page whose window cannot draw', () => {
  // The renderer asks whether its framebuffers are complete only once the scene is built: a "no"
  // must still end the run before the scene starts, so nothing reaches the store.
  it('ends with the window error and stores nothing', async () => {
    const context = await browser.createBrowserContext();
    try {
      const broken = await context.newPage();
      await broken.setViewport(phone);
      await broken.evaluateOnNewDocument(() => {
        WebGL2RenderingContext.prototype.checkFramebufferStatus = () => 0x8cd6;  // incomplete
      });
      const brokenConsole = watchConsole(broken);
      await broken.goto(address);
      const line = await brokenConsole.line((l) => l.includes('cannot open a window'));
      assert.equal(line, 'skyramp: cannot open a window (the shadow framebuffer is incomplete); ' +
        'use --headless, or SDL_VIDEODRIVER=offscreen for screenshots');
      assert.deepEqual(brokenConsole.errors(), [line]);
      assert.equal(brokenConsole.lines().some((l) => l.includes('First frame')), false);
      // Whatever the run committed would be in IndexedDB once this is kept.
      await broken.evaluate(() => window.skyramp.storeWritten());
      await broken.close();

      const page = await context.newPage();
      await page.setViewport(phone);
      const console = watchConsole(page);
      await page.goto(address);
      const welcome = await until(page, settled('Tap To Start'), 'the welcome screen');
      assert.equal(welcome.settings.GameLaunchCount, 1, 'the first launch the store has seen');
      console.assertClean();
    } finally {
      await context.close();
    }
  });
});
