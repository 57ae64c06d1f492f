// The generated VS Code grammars, run by the real TextMate engine over each
// pack's example program, with the C and C++ grammars that VS Code ships.
//
// node vscode_grammar_test.mjs GENERATED_DIR SOURCE_DIR XLATSRC PYTHON
//
// For each pack that has an example, in its C and its C++ language:
// - every native word of the example that stands for an English word gets
//   that word's scope, and nothing else of the example does;
// - the same words inside comments, string literals and longer identifiers
//   get none;
// - where the real grammar colours the English word in the translated
//   example, it gives it a scope of the same kind as ours;
// - plain C and C++ (VS Code's grammars alone) colour none of them.
// Prints "N passed, M failed" and exits 1 on any failure.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const [generatedDir, sourceDir, xlatsrc, python] = process.argv.slice(2);
// The engine and the grammars come from editors/node_modules (npm ci there).
const require = createRequire(path.join(sourceDir, 'editors', 'package.json'));
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');
const tables = JSON.parse(execFileSync(python, [path.join(sourceDir, 'editors', 'english_words.py')], { encoding: 'utf8' }));

await oniguruma.loadWASM(fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer);
const onigLib = Promise.resolve({
  createOnigScanner: patterns => new oniguruma.OnigScanner(patterns),
  createOnigString: text => new oniguruma.OnigString(text),
});
const realGrammars = path.dirname(require.resolve('tm-grammars/grammars/c.json'));

// The grammars as VS Code finds them: ours through the extension's
// package.json (its languages' grammars and any injections it declares), the
// C and C++ grammars from VS Code's own.
function registryFor(lang) {
  const extension = path.join(generatedDir, 'vscode', `xlatsrc-${lang}`);
  const grammars = JSON.parse(fs.readFileSync(path.join(extension, 'package.json'), 'utf8')).contributes.grammars;
  const files = {
    'source.c': path.join(realGrammars, 'c.json'),
    'source.cpp': path.join(realGrammars, 'cpp.json'),
    'source.cpp.embedded.macro': path.join(realGrammars, 'cpp-macro.json'),
    ...Object.fromEntries(grammars.map(g => [g.scopeName, path.join(extension, g.path)])),
  };
  return new vsctm.Registry({
    onigLib,
    loadGrammar: async scope => files[scope] ? vsctm.parseRawGrammar(fs.readFileSync(files[scope], 'utf8'), files[scope]) : null,
    getInjections: scope => grammars.filter(g => (g.injectTo || []).includes(scope)).map(g => g.scopeName),
  });
}

// Each line's tokens: [{start, end, scopes}].
function tokenize(grammar, text) {
  let state = vsctm.INITIAL;
  return text.split('\n').map(line => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    return result.tokens.map(t => ({ start: t.startIndex, end: t.endIndex, scopes: t.scopes }));
  });
}

function scopesAt(lineTokens, column) {
  const token = lineTokens.find(t => t.start <= column && column < t.end);
  return token ? token.scopes : [];
}

// The identifiers of C source text outside comments and literals, as
// {line, column, text}; a `#` at the head of a line's first word is kept.
function codeWords(text) {
  const words = [];
  const lines = text.split('\n');
  let inBlockComment = false;
  lines.forEach((line, lineNo) => {
    let i = 0;
    while (i < line.length) {
      if (inBlockComment) {
        const close = line.indexOf('*/', i);
        if (close < 0) { i = line.length; break; }
        inBlockComment = false;
        i = close + 2;
        continue;
      }
      const rest = line.slice(i);
      if (rest.startsWith('//')) break;
      if (rest.startsWith('/*')) { inBlockComment = true; i += 2; continue; }
      if (line[i] === '"' || line[i] === '\'') {
        const quote = line[i];
        for (i++; i < line.length && line[i] !== quote; i++) if (line[i] === '\\') i++;
        i++;
        continue;
      }
      const word = /^#?[\p{L}\p{M}\p{N}_]+/u.exec(rest);
      if (word && (word[0][0] !== '#' || line.slice(0, i).trim() === '')) {
        if (!/^\p{N}/u.test(word[0])) words.push({ line: lineNo, column: i, text: word[0] });
        i += word[0].length;
        continue;
      }
      i++;
    }
  });
  return words;
}

function readPack(file) {
  const lines = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '').split(/\r\n|\n|\r/);
  const rules = new Map();
  for (let i = 2; i < lines.length; i++) {
    if (!lines[i]) continue;
    if (lines[i].length > 1 && !rules.has(lines[i])) rules.set(lines[i], lines[i + 1]);
    i++;
  }
  return rules;
}

// The scope our grammar gives the native word of `english`, without its suffix.
function expectedScope(english) {
  const [kind] = tables.words[english];
  return `${tables.scopes[kind]}.${english.replace(/^#/, '')}`;
}

// The scope of a native keyword among a token's scopes.
const keywordScopes = new Set(Object.keys(tables.words).map(expectedScope));
function ourScope(scopes, suffix) {
  return scopes.find(s => s.endsWith(`.${suffix}`) && keywordScopes.has(s.slice(0, -suffix.length - 1)));
}

let passed = 0;
let failed = 0;
function check(name, body) {
  try {
    body();
    passed++;
  } catch (error) {
    failed++;
    console.log(`FAILED: ${name}\n  ${error.message.split('\n').join('\n  ')}`);
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'xlatsrc-editors-'));
const examplesDir = path.join(sourceDir, 'examples');
for (const lang of fs.readdirSync(examplesDir).sort()) {
  const packFile = path.join(sourceDir, 'definitions', `${lang}.def`);
  if (!fs.existsSync(packFile)) continue;
  const rules = readPack(packFile);
  const coloured = new Map([...rules].filter(([, english]) => english in tables.words));
  const registry = registryFor(lang);
  for (const example of fs.readdirSync(path.join(examplesDir, lang)).filter(f => /\.(c|cpp)$/.test(f))) {
    const source = path.join(examplesDir, lang, example);
    const native = fs.readFileSync(source, 'utf8');
    const translated = path.join(work, `${lang}-${example}`);
    execFileSync(xlatsrc, [source, translated, packFile], { env: { ...process.env, LC_ALL: 'C.UTF-8', XLATSRC_QUIET: '1' } });
    const english = fs.readFileSync(translated, 'utf8');
    // A word of each kind, in the places where it is no keyword.
    const samples = [...new Map([...coloured].map(([key, value]) => [tables.words[value][0], key])).values()]
      .filter(key => !key.startsWith('#'));
    const decoys = samples.map(key => `// ${key}\n/* ${key} */\nconst char *s = "${key}"; int ${key}z, z${key}, ${key}_z, ${key}9;`).join('\n');

    for (const suffix of ['c', 'cpp']) {
      const grammar = await registry.loadGrammar(`source.${suffix}.xlatsrc-${lang}`).catch(() => null);
      const name = `${lang}/${example} as ${suffix}`;
      check(`${name}: the pack's own language has a grammar`, () => assert.ok(grammar));
      const plainGrammar = await registry.loadGrammar(`source.${suffix}`);
      check(`${name}: other C and C++ files do not get the pack's words`, () => {
        const plain = tokenize(plainGrammar, native);
        plain.forEach((line, lineNo) => {
          for (const token of line)
            assert.equal(ourScope(token.scopes, suffix), undefined, `line ${lineNo + 1}: ${native.split('\n')[lineNo]}`);
        });
      });
      if (!grammar) continue;
      const nativeTokens = tokenize(grammar, native);
      check(`${name}: native words take their English words' scopes`, () => {
        let count = 0;
        for (const word of codeWords(native)) {
          const scopes = scopesAt(nativeTokens[word.line], word.column + (word.text[0] === '#' ? 1 : 0));
          const got = ourScope(scopes, suffix);
          if (coloured.has(word.text)) {
            assert.equal(got, `${expectedScope(coloured.get(word.text))}.${suffix}`, `line ${word.line + 1}: ${word.text}`);
            count++;
          } else {
            assert.equal(got, undefined, `line ${word.line + 1}: ${word.text} is no keyword of the pack`);
          }
        }
        assert.ok(count > 10, `only ${count} native keywords found`);
      });
      check(`${name}: comments, strings and longer identifiers are left alone`, () => {
        const decoyTokens = tokenize(grammar, decoys);
        decoyTokens.forEach((line, lineNo) => {
          for (const token of line) {
            assert.equal(ourScope(token.scopes, suffix), undefined,
              `"${decoys.split('\n')[lineNo].slice(token.start, token.end)}" in: ${decoys.split('\n')[lineNo]}`);
          }
        });
      });
      check(`${name}: the real grammar gives the English words scopes of the same kind`, () => {
        const englishTokens = tokenize(grammar, english);
        let compared = 0;
        for (const word of codeWords(english)) {
          if (!(word.text in tables.words)) continue;
          const real = scopesAt(englishTokens[word.line], word.column + (word.text[0] === '#' ? 1 : 0)).at(-1);
          if (!/^(keyword|storage|constant)\./.test(real)) continue;
          const kind = expectedScope(word.text).split('.').slice(0, 2).join('.');
          assert.equal(real.split('.').slice(0, 2).join('.'), kind, `line ${word.line + 1}: ${word.text} is ${real}`);
          compared++;
        }
        assert.ok(compared > 10, `only ${compared} English keywords compared`);
      });
    }
  }
}
fs.rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
