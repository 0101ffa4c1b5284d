// The web budgets, as ratios in one run (./bench.sh): each figure is the median of 5 interleaved
// rounds (ours, then the baseline), each page in a fresh browser context.
//   RATIO web_first_frame   the page's start to its first drawn frame / a bare WebGL 2 page's
//                           start to its one clear, drawn                           (<= 3.0)
//   RATIO web_headless_run  a headless autoplay page, start to result line / the native
//                           headless autoplay run, start to exit                    (<= 10)
//   INFO web_gzip_bytes     gzip size of skyramp.wasm + .js + .data                 (<= 6 MB)
//   SKYRAMP_PUPPETEER, SKYRAMP_NATIVE, SKYRAMP_CHROMIUM as for the browser suite.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, watchConsole } from './browser.mjs';
import { serve } from '../serve.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const folder = join(root, 'build-web');
const native = process.env.SKYRAMP_NATIVE ?? join(root, 'build-bench', 'skyramp');
const rounds = 5;
const viewport = { width: 360, height: 640, deviceScaleFactor: 1.5, hasTouch: true, isMobile: true };

// A page that makes a WebGL 2 context, clears it once and waits for the clear to be drawn.
const barePage = `<!doctype html><canvas id="c" style="width:100vw;height:100vh"></canvas><script>
const canvas = document.getElementById('c');
canvas.width = innerWidth * devicePixelRatio; canvas.height = innerHeight * devicePixelRatio;
const gl = canvas.getContext('webgl2');
gl.clearColor(0.3, 0.5, 0.8, 1); gl.clear(gl.COLOR_BUFFER_BIT);
gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
console.log('drawn after ' + performance.now() + ' ms');
</script>`;

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

writeFileSync(join(folder, 'bare-webgl2.html'), barePage);
const server = await serve(folder);
const address = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser(createRequire(join(process.env.SKYRAMP_PUPPETEER ?? root, 'x')));

// Milliseconds from the page's start (its navigation) to the console line `match` accepts.
async function pageTime(open, match) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const console = watchConsole(page);
  await open(page);
  await console.line(match);
  const ms = await page.evaluate(() => performance.now());
  await context.close();
  return ms;
}

// The game's first frame: the log line its window run writes once the frame is on screen.
const gameFirstFrame = () => pageTime((page) => page.goto(`${address}/skyramp.html?log-level=info`),
  (line) => line.includes('First frame on screen'));
const bareFirstFrame = () => pageTime((page) => page.goto(`${address}/bare-webgl2.html`),
  (line) => line.startsWith('drawn after'));
const pageRun = () => pageTime(
  (page) => page.goto(`${address}/skyramp.html?seed=7&autoplay=1&headless=1&log-level=warning`),
  (line) => line.startsWith('autoplay:'));
function nativeRun() {
  const data = mkdtempSync(join(tmpdir(), 'skyramp-bench-'));
  const started = process.hrtime.bigint();
  execFileSync(native, ['--headless', '--autoplay', '--seed', '7', '--data-dir', data,
    '--log-level', 'warning'], { stdio: 'ignore' });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  rmSync(data, { recursive: true, force: true });
  return ms;
}

const figures = { game: [], bare: [], page: [], native: [] };
for (let round = 0; round < rounds; ++round) {
  figures.game.push(await gameFirstFrame());
  figures.bare.push(await bareFirstFrame());
  figures.page.push(await pageRun());
  figures.native.push(nativeRun());
}
await browser.close();
server.close();

const gzip = ['skyramp.wasm', 'skyramp.js', 'skyramp.data']
  .reduce((sum, file) => sum + gzipSync(readFileSync(join(folder, file)), { level: 9 }).length, 0);
const ms = (values) => values.map((v) => v.toFixed(0)).join(' ');
console.log(`INFO web_first_frame_ms page ${ms(figures.game)} bare ${ms(figures.bare)}`);
console.log(`INFO web_headless_run_ms page ${ms(figures.page)} native ${ms(figures.native)}`);
console.log(`INFO web_gzip_bytes ${gzip} (${(gzip / 1048576).toFixed(2)} MB, budget 6 MB)`);
console.log(`RATIO web_first_frame ${(median(figures.game) / median(figures.bare)).toFixed(2)} 3.0`);
console.log(`RATIO web_headless_run ${(median(figures.page) / median(figures.native)).toFixed(2)} 10`);
