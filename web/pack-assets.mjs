// The assets as the page takes them: node web/pack-assets.mjs FROM TO STAMP copies the folder
// FROM to TO with each JSON file packed: the same document as CBOR, after CBOR's self-describing
// tag (a scene of megabytes is mostly indentation, which the page would download, and its parser
// would lex every number and string of it character by character). Each value keeps the kind the
// game's parser gives its text: a number written with a fraction or an exponent is a double, any
// other an integer (unsigned unless negative; a double when too large), so the game reads the
// same document. A file whose errors the game would report by line and column (a syntax error, a
// number out of range, a lone surrogate, bytes that are not UTF-8), or that holds what CBOR cannot
// say as the parser reads it (the integer -0), is copied as it is, so the error names the place
// in the file as authored. Only files that differ are written; STAMP is touched when one is, for
// the link to depend on.
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const [from, to, stamp] = process.argv.slice(2);

const numberAt = /-?[0-9.eE+-]+/y;
const selfDescribed = [0xd9, 0xd9, 0xf7];

// The head of a CBOR item: its major type and its argument (a count, a length or a value).
function head(major, value) {
  const n = BigInt(value);
  const m = major << 5;
  if (n < 24n) return [m | Number(n)];
  const widths = [[0x100n, 24, 1], [0x10000n, 25, 2], [0x100000000n, 26, 4], [1n << 64n, 27, 8]];
  const [, code, bytes] = widths.find(([limit]) => n < limit);
  const out = [m | code];
  for (let i = bytes - 1; i >= 0; --i) out.push(Number((n >> BigInt(8 * i)) & 0xffn));
  return out;
}

// A double, in single precision where that holds it exactly (the reader widens it back).
function float(value) {
  if (Math.fround(value) === value || Number.isNaN(value)) {
    const bytes = Buffer.alloc(5);
    bytes[0] = 0xfa;
    bytes.writeFloatBE(value, 1);
    return bytes;
  }
  const bytes = Buffer.alloc(9);
  bytes[0] = 0xfb;
  bytes.writeDoubleBE(value, 1);
  return bytes;
}

// The document of valid JSON `text` as CBOR, or null for what CBOR cannot say as the game's parser
// reads it.
function encode(text) {
  let i = 0;
  const skip = () => {
    while (i < text.length && ' \t\n\r'.includes(text[i])) ++i;
  };
  // The item of the value at i, or null.
  const value = () => {
    skip();
    const c = text[i];
    if (c === '{' || c === '[') {
      const close = c === '{' ? '}' : ']';
      const parts = [];
      let count = 0;
      ++i;
      skip();
      while (text[i] !== close) {
        if (c === '{') {
          parts.push(value());  // the key
          skip();
          ++i;  // ':'
        }
        parts.push(value());
        ++count;
        skip();
        if (text[i] === ',') ++i;
        skip();
      }
      ++i;
      if (parts.includes(null)) return null;
      return Buffer.concat([Buffer.from(head(c === '{' ? 5 : 4, count)), ...parts]);
    }
    if (c === '"') {
      const start = i;
      for (++i; text[i] !== '"'; ++i) if (text[i] === '\\') ++i;
      const bytes = Buffer.from(JSON.parse(text.slice(start, ++i)), 'utf8');
      return Buffer.concat([Buffer.from(head(3, bytes.length)), bytes]);
    }
    for (const [word, code] of [['true', 0xf5], ['false', 0xf4], ['null', 0xf6]]) {
      if (text.startsWith(word, i)) {
        i += word.length;
        return Buffer.from([code]);
      }
    }
    numberAt.lastIndex = i;
    const [number] = numberAt.exec(text);
    i += number.length;
    if (/[.eE]/.test(number)) return float(Number(number));
    const whole = BigInt(number);
    if (whole === 0n && number.startsWith('-')) return null;
    if (whole < 0n && whole >= -(1n << 63n)) return Buffer.from(head(1, -1n - whole));
    if (whole >= 0n && whole < 1n << 64n) return Buffer.from(head(0, whole));
    return float(Number(number));  // beyond 64 bits: the parser takes it for a double
  };
  const document = value();
  return document && Buffer.concat([Buffer.from(selfDescribed), document]);
}

// The packed file, or null when the game must see it as written.
function packed(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
    JSON.parse(text);
  } catch {
    return null;
  }
  if (/\\u[dD][89a-fA-F]/.test(text)) return null;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '"') {
      for (++i; text[i] !== '"'; ++i) if (text[i] === '\\') ++i;
    } else if (c === '-' || (c >= '0' && c <= '9')) {
      numberAt.lastIndex = i;
      const [number] = numberAt.exec(text);
      if (!Number.isFinite(Number(number))) return null;
      i += number.length - 1;
    }
  }
  return encode(text);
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
    const content = (entry.name.endsWith('.json') ? packed(bytes) : null) ?? bytes;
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
