// What the page's node tests share: the built module, the native program
// run in a fresh directory, and the repository's packs and examples.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { translator } from '../src/translator.js';

export const source_dir = process.env.XLATSRC_SOURCE_DIR ?? path.resolve(import.meta.dirname, '../..');
export const site_dir = process.env.XLATSRC_SITE_DIR ?? path.join(source_dir, 'build/web/web/site');
export const native_program = process.env.XLATSRC_NATIVE ?? path.join(source_dir, 'build/default/src/driver/xlatsrc');

// The page's translator, on the module that the build put into the site.
export async function load_translator() {
  const { default: factory } = await import(path.join(site_dir, 'xlatsrc.mjs'));
  const module = await factory({wasmBinary: fs.readFileSync(path.join(site_dir, 'xlatsrc.wasm'))});
  return new translator(module);
}

// A fresh directory, removed when the process ends.
export function fresh_dir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'xlatsrc-web-'));
  process.on('exit', () => fs.rmSync(dir, {recursive: true, force: true}));
  return dir;
}

// The native program run as the page runs the module: quiet, in `locale`,
// on `files` written into an emptied directory `dir`.
export function run_native(dir, files, args, locale) {
  fs.rmSync(dir, {recursive: true, force: true});
  fs.mkdirSync(dir);
  for (const [name, content] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), content);
  const result = spawnSync(native_program, args, {
    cwd: dir,
    env: {LC_ALL: locale, XLATSRC_QUIET: '1', PATH: process.env.PATH},
  });
  const output = path.join(dir, args[1]);
  return {
    status: result.status,
    output: fs.existsSync(output) ? fs.readFileSync(output) : null,
    console: result.stdout.toString(),
    errors: result.stderr.toString(),
  };
}

// The packs (definitions/LANG.def) and examples (examples/LANG/NAME.c).
export function packs() {
  return fs.readdirSync(path.join(source_dir, 'definitions'))
    .filter((name) => name.endsWith('.def') && name !== 'default.def').sort()
    .map((name) => ({lang: name.slice(0, -4), file: path.join(source_dir, 'definitions', name)}));
}
export function examples() {
  const dir = path.join(source_dir, 'examples');
  return fs.readdirSync(dir).sort().flatMap((lang) => fs.readdirSync(path.join(dir, lang))
    .filter((name) => name.endsWith('.c')).map((name) => ({lang, file: path.join(dir, lang, name)})));
}

// The benchmark corpus, small, in `dir`.
export function make_corpus(dir) {
  execFileSync('python3', [path.join(source_dir, 'bench/make_corpus.py'), dir, '--size', '1M',
                           '--small-count', '1', '--small-size', '1K', '--memory-size', '1K']);
}
