// Serves a folder on 127.0.0.1 as any static file server would (the page needs no special
// headers) and prints the page's address: node web/serve.mjs FOLDER [PORT] (PORT 0: any free one).
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.txt': 'text/plain',
};

export function serve(folder, port = 0) {
  const server = createServer((request, response) => {
    // normalize() of an absolute path leaves no '..' above its root: the file is inside `folder`.
    let file;
    let size = -1;
    try {
      const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
      file = join(folder, path === '/' ? 'skyramp.html' : path);
      const found = statSync(file);
      if (found.isFile()) size = found.size;
    } catch {
      size = -1;  // a malformed address or no such file
    }
    if (size < 0) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Content-Length': size, 'Cache-Control': 'no-store',
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] ?? 'build-web', Number(process.argv[3] ?? 8080));
  console.log(`Serving on http://127.0.0.1:${server.address().port}/skyramp.html`);
}
