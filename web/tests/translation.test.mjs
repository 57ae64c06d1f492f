// The module in the page writes what the native xlatsrc writes, byte for
// byte, and says what it says when it fails.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { examples, fresh_dir, load_translator, make_corpus, packs, run_native } from './support.mjs';

const page = await load_translator();
const work = path.join(fresh_dir(), 'run');

// One run both ways: status, output bytes, console lines and diagnostics.
function same_run(files, args, locale = 'C.UTF-8') {
  const native = run_native(work, files, args, locale);
  const module = page.run(files, args[0], args[1], args[2], locale);
  const what = `xlatsrc ${args.join(' ')} (LC_ALL=${locale})`;
  assert.equal(module.status, native.status, `${what}: status`);
  assert.equal(module.errors, native.errors, `${what}: diagnostics`);
  assert.equal(module.console, native.console, `${what}: console`);
  assert.deepEqual(module.output && Buffer.from(module.output), native.output, `${what}: output`);
  return native;
}

test('every example with every pack', () => {
  for (const pack of packs()) {
    const definition = fs.readFileSync(pack.file);
    for (const example of examples()) {
      same_run({'program.c': fs.readFileSync(example.file), [`${pack.lang}.def`]: definition},
               ['program.c', 'program.out.c', `${pack.lang}.def`]);
    }
  }
});

test('the benchmark corpus', () => {
  const dir = fresh_dir();
  make_corpus(dir);
  const file = (name) => fs.readFileSync(path.join(dir, name));
  for (const [source, definition, locale] of [['corpus.utf8.c', 'ru.def', 'C.UTF-8'],
                                              ['corpus.utf8.c', 'large.def', 'C.UTF-8'],
                                              ['corpus.cp1251.c', 'ru-1251.def', '.1251'],
                                              ['corpus.cp1251.c', 'large-1251.def', '.1251']]) {
    const native = same_run({[source]: file(source), [definition]: file(definition)},
                            [source, 'out.c', definition], locale);
    assert.equal(native.status, 0, `${source} with ${definition}: ${native.errors}`);
  }
});

// Failures of the input and of the definition file, each with its message.
// (A missing definition file is looked for beside the program too, which
// the page has not: the page always writes its pack.)
const good_definition = '\ufeffxlatsrc definitions: test\n\nцел\nint\n';
const failures = [
  ['malformed UTF-8', {'in.c': Buffer.from('int x;\nцел \xD0 y', 'latin1'), 'd.def': good_definition}],
  ['UTF-8 cut short', {'in.c': Buffer.from([0x69, 0x6e, 0x74, 0x20, 0xE2, 0x82]), 'd.def': good_definition}],
  ['CP1251 read as UTF-8', {'in.c': Buffer.from([0xF6, 0xE5, 0xEB, 0x20, 0x78]), 'd.def': good_definition}],
  ['a lone surrogate in UTF-16', {'in.c': Buffer.from([0xFF, 0xFE, 0x78, 0, 0x0A, 0, 0, 0xD8, 0x79, 0]),
                                  'd.def': good_definition}],
  ['a key followed by an empty line', {'in.c': 'x', 'd.def': '\ufefft\n\nцел\n\nx\ny\n'}],
  ['a key at the end', {'in.c': 'x', 'd.def': '\ufefft\n\nцел\nint\nвернуть\n'}],
  ['a stray comment line', {'in.c': 'x', 'd.def': '\ufefft\n\nцел\nint\n# comment\nвернуть\nreturn\n'}],
  ['invalid UTF-8 in the definition', {'in.c': 'x', 'd.def': Buffer.concat([
    Buffer.from('\ufefft\n\nцел\nx'), Buffer.from([0xC0, 0xAF]), Buffer.from('y\n')])}],
  ['a bad locale name', {'in.c': 'x', 'd.def': "\ufefft\nKlingon_Qo'noS\n"}],
  ['no input file', {'d.def': good_definition}],
];

test('failures give the native messages', () => {
  for (const [name, files] of failures) {
    const native = same_run(files, ['in.c', 'out.c', 'd.def']);
    assert.notEqual(native.status, 0, `${name}: the native program failed`);
    assert.match(native.errors, /^xlatsrc: .*error: /m, name);
  }
});
