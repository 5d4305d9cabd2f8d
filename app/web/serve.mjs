// Serves the built page from a folder on the loopback address, with the
// headers that make the page cross-origin isolated (its threads share memory,
// which browsers allow only then):
//   node app/web/serve.mjs [FOLDER] [PORT]    (defaults: build-web, 8080)
// Also a module: startServer({root, port, extraRoots}) for the browser tests.
import {createServer} from 'node:http';
import {createReadStream, statSync} from 'node:fs';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.script': 'text/plain; charset=utf-8', '.txt': 'text/plain; charset=utf-8',
};

// A path under one of the roots, or null: never a file outside them.
function fileFor(roots, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  for (const [prefix, root] of roots) {
    if (!path.startsWith(prefix)) continue;
    const full = normalize(join(root, path.slice(prefix.length)));
    if (full !== root && !full.startsWith(root + sep)) return null;
    try {
      const stat = statSync(full);
      if (stat.isFile()) return {full, size: stat.size};
    } catch {
      // not here; try the next root
    }
  }
  return null;
}

// roots: the page's folder at "/", and optional {prefix: folder} beside it.
export function startServer({root, port = 0, extraRoots = {}}) {
  const roots = [...Object.entries(extraRoots).map(([p, r]) => [p, resolve(r)]), ['/', resolve(root)]];
  const server = createServer((request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD' ? fileFor(roots, request.url) : null;
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-cache',
    };
    if (!file) {
      response.writeHead(404, {...headers, 'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    response.writeHead(200, {...headers, 'Content-Type': types[extname(file.full)] || 'application/octet-stream',
                             'Content-Length': file.size});
    if (request.method === 'HEAD') return response.end();
    createReadStream(file.full).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const root = process.argv[2] || join(here, '..', '..', 'build-web');
  const port = Number(process.argv[3] || 8080);
  const server = await startServer({root, port});
  console.log(`busway: serving ${resolve(root)} at http://127.0.0.1:${server.address().port}/busway.html`);
}
