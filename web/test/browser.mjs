// What the browser suite and the benchmarks share: starting Debian's Chromium headless with
// software WebGL 2, watching a page's console, waiting on the game's state.
import { execFileSync } from 'node:child_process';

// The browser on PATH, or SKYRAMP_CHROMIUM.
export function chromiumPath() {
  if (process.env.SKYRAMP_CHROMIUM) return process.env.SKYRAMP_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
    { encoding: 'utf8' }).trim();
}

// `require` finds puppeteer-core (installed into a cache by test.sh and bench.sh).
export function launchBrowser(require) {
  const puppeteer = require('puppeteer-core');
  const args = [
    // WebGL 2 in software, the same on every machine.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    // Nothing reaches out of the machine.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-default-apps',
    // Frames and timers keep their pace in a page nobody looks at.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    '--autoplay-policy=user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    protocolTimeout: 180000 });
}

// The page's console: every line kept; errors (and uncaught exceptions) fail assertClean.
export function watchConsole(page) {
  const lines = [];
  const errors = [];
  const waiting = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (message.type() === 'error') errors.push(text);
    for (const w of waiting.splice(0)) {
      if (w.match(text)) w.resolve(text); else waiting.push(w);
    }
  });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  return {
    lines: () => lines.slice(),
    errors: () => errors.slice(),
    assertClean() {
      if (errors.length) throw new Error(`console errors:\n${errors.join('\n')}`);
    },
    // The first line (past or coming) that `match` accepts.
    line(match, timeoutMs = 120000) {
      const seen = lines.find(match);
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no such console line in ${timeoutMs} ms`)),
          timeoutMs);
        waiting.push({ match, resolve: (text) => { clearTimeout(timer); resolve(text); } });
      });
    },
  };
}

// Polls the game's state dump until `reached(now, previous)` holds; the dump that held. The
// steps are paced by the game's state and time; the deadline only ends a hung page, and is long
// because software WebGL on two busy cores may draw a frame a second.
export async function until(page, reached, what, timeoutMs = 300000) {
  const deadline = Date.now() + timeoutMs;
  let previous = null;
  let now = null;
  while (Date.now() < deadline) {
    now = await page.evaluate(() => window.skyramp?.dumpState?.() ?? null).catch(() => null);
    if (now && previous && reached(now, previous)) return now;
    if (now) previous = now;
    await new Promise((done) => setTimeout(done, 100));
  }
  const brief = now && { gameState: now.gameState, screens: now.openedScreens, car: now.car,
    targets: now.screen?.targets?.map((t) => t.name), verdict: now.run?.verdict };
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(brief)}`);
}
