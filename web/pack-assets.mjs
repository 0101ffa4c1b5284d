// The assets as the page takes them: node web/pack-assets.mjs FROM TO STAMP copies the folder
// FROM to TO with the whitespace between the tokens of each JSON file left out (a scene of
// megabytes is mostly indentation, which the page would download and its parser step over).
// Every token is kept as written, so the game reads the same document. A file whose errors the
// game would report by line and column (a syntax error, a number out of range, a lone surrogate,
// bytes that are not UTF-8) is copied as it is, so the error names the place in the file as
// authored. Only files that differ are written; STAMP is touched when one is, for the link to
// depend on.
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const [from, to, stamp] = process.argv.slice(2);

const numberAt = /-?[0-9.eE+-]+/y;

// The text without the whitespace between tokens, or null when the game must see it as written.
function packed(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
    JSON.parse(text);
  } catch {
    return null;
  }
  if (/\\u[dD][89a-fA-F]/.test(text)) return null;
  let out = '';
  let start = 0;  // of the text not yet copied
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '"') {
      for (++i; text[i] !== '"'; ++i) if (text[i] === '\\') ++i;
    } else if (c === ' ' || c === '\t' || c === '\n' || c === '\r') {
      out += text.slice(start, i);
      start = i + 1;
    } else if (c === '-' || (c >= '0' && c <= '9')) {
      numberAt.lastIndex = i;
      const [number] = numberAt.exec(text);
      if (!Number.isFinite(Number(number))) return null;
      i += number.length - 1;
    }
  }
  return out + text.slice(start);
}

let changed = false;
const wanted = new Set();
function copy(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const source = join(folder, entry.name);
    const target = join(to, relative(from, source));
    if (entry.isDirectory()) {
      mkdirSync(target, { recursive: true });
      wanted.add(target);
      copy(source);
      continue;
    }
    if (!entry.isFile()) continue;
    const bytes = readFileSync(source);
    const text = entry.name.endsWith('.json') ? packed(bytes) : null;
    const content = text === null ? bytes : Buffer.from(text);
    wanted.add(target);
    let old = null;
    try {
      old = readFileSync(target);
    } catch {
      old = null;
    }
    if (!old || !old.equals(content)) {
      writeFileSync(target, content);
      changed = true;
    }
  }
}

// What is no longer in FROM goes from TO too.
function prune(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (!wanted.has(path)) {
      rmSync(path, { recursive: true, force: true });
      changed = true;
    } else if (entry.isDirectory()) {
      prune(path);
    }
  }
}

mkdirSync(to, { recursive: true });
copy(from);
prune(to);
let stamped = true;
try {
  statSync(stamp);
} catch {
  stamped = false;
}
if (changed || !stamped) writeFileSync(stamp, '');
