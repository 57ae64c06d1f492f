#!/usr/bin/env node
// The page's figures, in headless Chromium against the native programs:
//  - translation: the page's module on the benchmark corpus against the
//    native xlatsrc with the byte-level scanner (XLATSRC_VECTORS=bytes), the
//    medians of whole runs (the module's run on its memory files, the
//    native program's process);
//  - compile and run: each example compiled and run in the page (Clang in
//    WebAssembly, the WASI runner) against xlatsrc, clang and the program
//    natively, one run each, the ratio of the sums;
//  - downloads: what a first visit fetches, and what its first compile adds,
//    as served and gzipped.
//
//   node bench/web.mjs [--size 8M] [--runs 5]
//
// Environment: SITE (default build/web/web/site, from `cmake --workflow
// --preset web`), XLATSRC (default build/default/src/driver/xlatsrc), CLANG
// (default clang-19). Chromium is Debian's, on PATH.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(import.meta.dirname, '..');
const require = createRequire(path.join(root, 'web/package.json'));
const puppeteer = require('puppeteer-core');

const option = (name, fallback) => {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const size = option('size', '8M');
const runs = Number(option('runs', '5'));
const site = path.resolve(process.env.SITE ?? path.join(root, 'build/web/web/site'));
const xlatsrc = process.env.XLATSRC ?? path.join(root, 'build/default/src/driver/xlatsrc');
const clang = process.env.CLANG ?? 'clang-19';
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'xlatsrc-bench-web-'));
process.on('exit', () => fs.rmSync(work, {recursive: true, force: true}));

// The site and the corpus behind one server on 127.0.0.1.
const served = path.join(work, 'served');
fs.mkdirSync(served);
for (const name of fs.readdirSync(site)) fs.symlinkSync(path.join(site, name), path.join(served, name));
const corpus = path.join(served, 'corpus');
execFileSync('python3', [path.join(root, 'bench/make_corpus.py'), corpus, '--size', size, '--small-count', '1',
                         '--small-size', '1K', '--memory-size', '1K']);
const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', served, '0'],
                     {stdio: ['ignore', 'pipe', 'ignore']});
process.on('exit', () => server.exitCode === null && process.kill(server.pid));
const port = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => { const m = / port (\d+)/.exec(String(chunk)); if (m) resolve(m[1]); });
});
const url = `http://127.0.0.1:${port}/`;

function time_native(args, env) {
  const start = process.hrtime.bigint();
  const result = spawnSync(args[0], args.slice(1), {cwd: work, env: {PATH: process.env.PATH, ...env}});
  if (result.status !== 0) throw new Error(`${args.join(' ')}: ${result.stderr}`);
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// --- translation -------------------------------------------------------------
const native_translation = [];
for (let i = 0; i < runs; ++i) {
  fs.rmSync(path.join(work, 'out.c'), {force: true});  // else the up-to-date rule does nothing
  native_translation.push(time_native([xlatsrc, path.join(corpus, 'corpus.utf8.c'), path.join(work, 'out.c'),
                                       path.join(corpus, 'ru.def')],
                                      {LC_ALL: 'C.UTF-8', XLATSRC_QUIET: '1', XLATSRC_VECTORS: 'bytes'}));
}

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(work, 'profile')}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, args, headless: true});
const page = await browser.newPage();
await page.setCacheEnabled(false);

// What each response brought: its path and its bytes on the wire.
const fetched = [];
const cdp = await page.createCDPSession();
await cdp.send('Network.enable');
const requests = new Map();
cdp.on('Network.responseReceived', (event) => requests.set(event.requestId, new URL(event.response.url).pathname));
cdp.on('Network.loadingFinished', (event) => {
  if (requests.has(event.requestId)) fetched.push({path: requests.get(event.requestId), bytes: event.encodedDataLength});
});
const downloads = () => {
  const files = fetched.splice(0);
  const unique = [...new Set(files.map((f) => f.path))];
  const gzipped = unique.reduce((sum, p) => {
    const file = path.join(served, decodeURIComponent(p === '/' ? '/index.html' : p));
    return sum + (fs.existsSync(file) ? zlib.gzipSync(fs.readFileSync(file), {level: 9}).length : 0);
  }, 0);
  return {files: unique.length, bytes: files.reduce((sum, f) => sum + f.bytes, 0), gzipped};
};

await page.goto(url);
await page.waitForSelector('body[data-ready="yes"]');
const first_visit = downloads();

const page_translation = await page.evaluate(async (runs) => {
  const { default: factory } = await import('./xlatsrc.mjs');
  const module = await factory();
  const bytes = async (name) => new Uint8Array(await (await fetch(`corpus/${name}`)).arrayBuffer());
  module.FS.mkdir('/bench');
  module.FS.chdir('/bench');
  module.FS.writeFile('corpus.utf8.c', await bytes('corpus.utf8.c'));
  module.FS.writeFile('ru.def', await bytes('ru.def'));
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const args = new module.string_list();
    for (const arg of ['xlatsrc', 'corpus.utf8.c', 'out.c', 'ru.def']) args.push_back(arg);
    if (module.FS.analyzePath('out.c').exists) module.FS.unlink('out.c');
    const start = performance.now();
    const status = module.run_xlatsrc(args, 'C.UTF-8', '/console', '/errors');
    times.push(performance.now() - start);
    args.delete();
    if (status !== 0) throw new Error('the translation failed');
  }
  return times;
}, runs);
fetched.splice(0);

// --- compile and run ---------------------------------------------------------
async function compile_and_run(lang) {
  await page.select('#language', lang);
  await page.waitForFunction((l) => document.documentElement.lang === l, {}, lang);
  const before = await page.$eval('body', (body) => Number(body.dataset.compiled ?? 0));
  const start = Date.now();
  await page.click('#compile');
  await page.waitForFunction((n) => Number(document.body.dataset.compiled ?? 0) > n, {timeout: 300000}, before);
  const compiled = Date.now();
  await page.$eval('body', (body) => { delete body.dataset.finished; });
  await page.click('#run');
  await page.waitForSelector('body[data-finished]', {timeout: 60000});
  return {compile: compiled - start, total: Date.now() - start};
}

const examples = JSON.parse(fs.readFileSync(path.join(site, 'data/languages.json'), 'utf8'));
const first = await compile_and_run(examples[0].lang);
// The compiler's worker fetches through the service worker, out of this
// page's sight: its files are those that the service worker has kept.
const kept = await page.evaluate(async () => {
  const paths = [];
  for (const name of await caches.keys()) {
    for (const request of await (await caches.open(name)).keys()) paths.push(new URL(request.url).pathname);
  }
  return paths.filter((p) => p.includes('/clang/'));
});
const first_compile = {files: kept.length, bytes: 0, gzipped: 0};
for (const p of kept) {
  const bytes = fs.readFileSync(path.join(site, decodeURIComponent(p)));
  first_compile.bytes += bytes.length;
  first_compile.gzipped += zlib.gzipSync(bytes, {level: 9}).length;
}
const rows = [];
for (const {lang} of examples) {
  const in_page = await compile_and_run(lang);
  const source = path.join(site, 'data', `${lang}.c`);
  const definition = path.join(site, 'data', `${lang}.def`);
  const native = time_native([xlatsrc, source, path.join(work, 't.c'), definition],
                             {LC_ALL: 'C.UTF-8', XLATSRC_QUIET: '1'}) +
                 time_native([clang, '-O1', path.join(work, 't.c'), '-o', path.join(work, 'program')], {}) +
                 time_native([path.join(work, 'program')], {});
  rows.push({lang, page: in_page.total, native});
}
await browser.close();

const sum = (key) => rows.reduce((total, row) => total + row[key], 0);
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const report = [
  `# The page's figures (${new Date().toISOString().slice(0, 10)}, ${os.cpus()[0].model}, ${os.cpus().length} cores)`,
  '',
  `Translation of the ${size} corpus (corpus.utf8.c, ru.def), medians of ${runs} runs:`,
  `- native xlatsrc, XLATSRC_VECTORS=bytes: ${median(native_translation).toFixed(1)} ms`,
  `- the page's module in headless Chromium: ${median(page_translation).toFixed(1)} ms`,
  `- ratio page / native: ${(median(page_translation) / median(native_translation)).toFixed(2)}`,
  '',
  `Compile (-O1) and run of the ${rows.length} examples, one run each (the page's first compile, ` +
    `with Clang's loading, took ${first.compile} ms and is left out):`,
  '',
  '| example | page ms | native ms | ratio |',
  '|---|---|---|---|',
  ...rows.map((r) => `| ${r.lang} | ${r.page} | ${r.native.toFixed(0)} | ${(r.page / r.native).toFixed(2)} |`),
  `| all | ${sum('page')} | ${sum('native').toFixed(0)} | ${(sum('page') / sum('native')).toFixed(2)} |`,
  '',
  'Downloads (as served by python3 -m http.server, which does not compress; and gzipped at level 9):',
  `- first visit: ${first_visit.files} files, ${mb(first_visit.bytes)}, ${mb(first_visit.gzipped)} gzipped`,
  `- first compile adds: ${first_compile.files} files, ${mb(first_compile.bytes)}, ` +
    `${mb(first_compile.gzipped)} gzipped`,
  '',
];
console.log(report.join('\n'));
process.exit(0);
