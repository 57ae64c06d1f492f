// The client of the generated VS Code extensions, without VS Code: each
// extension's package.json declares its languages, activation, client and
// settings; the bundled client loads in node with a stand-in `vscode` module
// and starts the server its settings name (a fake one, speaking the protocol
// on standard input and output), or says once that there is none; each .vsix
// carries the bundle and no node_modules.
//
// node vscode_client_test.mjs GENERATED_DIR
//
// Prints "N passed, M failed" and exits 1 on any failure.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import Module from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const generatedDir = path.resolve(process.argv[2]);
const vscodeDir = path.join(generatedDir, 'vscode');
const fakeServer = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fake_lsp_server.mjs');

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
  } catch (error) {
    failed++;
    console.log(`FAILED: ${name}\n  ${String(error.stack || error).split('\n').slice(0, 6).join('\n  ')}`);
  }
}

// The names in a .zip file, from its central directory.
function zipNames(file) {
  const data = fs.readFileSync(file);
  const end = data.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  const names = [];
  for (let i = 0, at = data.readUInt32LE(end + 16); i < data.readUInt16LE(end + 10); i++) {
    const length = data.readUInt16LE(at + 28);
    names.push(data.toString('utf8', at + 46, at + 46 + length));
    at += 46 + length + data.readUInt16LE(at + 30) + data.readUInt16LE(at + 32);
  }
  return names;
}

async function within(promise, what) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what} did not finish`)), 10000); });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

async function until(condition, what) {
  for (const started = Date.now(); !condition(); await new Promise(r => setTimeout(r, 20)))
    if (Date.now() - started > 10000) throw new Error(`gave up waiting for ${what}`);
}

// ---- A stand-in for the `vscode` module: what the client and
// vscode-languageclient touch while they start and stop a server.
class Disposable {
  constructor(callback = () => {}) { this.callback = callback; }
  static from(...items) { return new Disposable(() => items.forEach(item => item.dispose())); }
  dispose() { this.callback(); }
}
class EventEmitter {
  constructor() { this.listeners = []; this.event = listener => { this.listeners.push(listener); return new Disposable(); }; }
  fire(value) { this.listeners.forEach(listener => listener(value)); }
  dispose() {}
}
class Uri {
  constructor(fsPath) { this.scheme = 'file'; this.fsPath = fsPath; this.path = fsPath; }
  static file(fsPath) { return new Uri(fsPath); }
  static parse(text) { return new Uri(fileURLToPath(text)); }
  toString() { return pathToFileURL(this.fsPath).href; }
  with() { return this; }
}
const noEvent = () => new Disposable();
// Anything not modelled: a class to extend or construct, or a function to call
// that gives a disposable back.
const any = name => new Proxy(function stub() { return new.target ? undefined : new Disposable(); }, {
  get: (target, key) => key in target ? target[key] : key === 'then' ? undefined : any(`${name}.${String(key)}`),
});
const withRest = (name, known) => new Proxy(known, {
  get: (target, key) => key in target || typeof key === 'symbol' || key === 'then' ? target[key] : any(`${name}.${key}`),
});

function fakeVscode({ settings, folder, documents }) {
  const shown = [];
  const settingsListeners = [];
  // The user changes settings: VS Code says which sections that affects.
  const changeSettings = changes => {
    Object.assign(settings, changes);
    settingsListeners.forEach(listener => listener({ affectsConfiguration: section =>
      Object.keys(changes).some(key => key === section || key.startsWith(`${section}.`)) }));
  };
  const outputChannel = withRest('OutputChannel', { appendLine() {}, append() {}, show() {}, clear() {}, dispose() {}, replace() {} });
  const stub = withRest('vscode', {
    version: '1.96.0',
    Disposable,
    EventEmitter,
    Uri,
    CancellationTokenSource: class { constructor() { this.token = { isCancellationRequested: false, onCancellationRequested: noEvent }; } cancel() {} dispose() {} },
    workspace: withRest('workspace', {
      workspaceFolders: [{ uri: Uri.file(folder), name: 'work', index: 0 }],
      textDocuments: documents,
      notebookDocuments: [],
      getConfiguration: section => ({
        get: (key, fallback) => (`${section}.${key}` in settings ? settings[`${section}.${key}`] : fallback),
        has: key => `${section}.${key}` in settings,
      }),
      onDidChangeConfiguration: listener => { settingsListeners.push(listener); return new Disposable(); },
      onDidOpenTextDocument: noEvent,
      onDidChangeTextDocument: noEvent,
      onDidCloseTextDocument: noEvent,
      onDidSaveTextDocument: noEvent,
      onWillSaveTextDocument: noEvent,
      onDidChangeWorkspaceFolders: noEvent,
      createFileSystemWatcher: () => withRest('FileSystemWatcher', { onDidCreate: noEvent, onDidChange: noEvent, onDidDelete: noEvent, dispose() {} }),
    }),
    window: withRest('window', {
      createOutputChannel: () => outputChannel,
      // A message that the user has not answered yet.
      showWarningMessage: (...message) => { shown.push(['warning', ...message]); return new Promise(() => {}); },
      showErrorMessage: (...message) => { shown.push(['error', ...message]); return new Promise(() => {}); },
      showInformationMessage: (...message) => { shown.push(['information', ...message]); return new Promise(() => {}); },
      visibleTextEditors: [],
      activeTextEditor: undefined,
      tabGroups: { all: [], onDidChangeTabs: noEvent, onDidChangeTabGroups: noEvent },
    }),
    languages: withRest('languages', {
      match: (selector, document) => [].concat(selector).some(filter =>
        (typeof filter === 'string' ? filter : filter.language) === document.languageId &&
        (!filter.scheme || filter.scheme === document.uri.scheme)) ? 10 : 0,
    }),
    env: withRest('env', { language: 'en', appName: 'stand-in', machineId: 'stand-in', sessionId: 'stand-in' }),
  });
  return { stub, shown, changeSettings };
}

// `vscode` is the stand-in of the session at hand, for as long as the test
// runs: the bundle may require it late.
let currentStub = null;
const load = Module._load;
Module._load = function (request, ...rest) {
  return request === 'vscode' && currentStub ? currentStub : load.call(this, request, ...rest);
};

// A fake server at `file` that logs to `log`; the messages it has logged.
function fakeServerAt(file, log) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, `#!/bin/sh\nexec "${process.execPath}" "${fakeServer}" "${log}" "$@"\n`, { mode: 0o755 });
  return () => fs.existsSync(log) ? fs.readFileSync(log, 'utf8').trim().split('\n').map(line => JSON.parse(line)) : [];
}

// Loads `bundle` afresh with `vscode` resolved to `stub`.
function loadBundle(bundle, stub) {
  currentStub = stub;
  const require = Module.createRequire(bundle);
  delete require.cache[bundle];
  return require(bundle);
}

function context(extensionDir) {
  const packageJSON = JSON.parse(fs.readFileSync(path.join(extensionDir, 'package.json'), 'utf8'));
  return { subscriptions: [], extension: { packageJSON, extensionPath: extensionDir }, extensionPath: extensionDir };
}

function document(file, languageId) {
  return { uri: Uri.file(file), fileName: file, languageId, version: 1, isClosed: false, getText: () => 'int x;\n' };
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'xlatsrc-vscode-client-'));
const extensions = fs.readdirSync(vscodeDir).filter(name => /^xlatsrc-[^.]+$/.test(name)).sort();

await check('there are extensions to check', () => assert.ok(extensions.length > 0, `none in ${vscodeDir}`));

for (const name of extensions) {
  const lang = name.slice('xlatsrc-'.length);
  const dir = path.join(vscodeDir, name);
  await check(`${name}: package.json declares the languages, the activation, the client and the settings`, () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
    const languages = manifest.contributes.languages;
    assert.deepEqual(languages.map(l => l.id), [`c.xlatsrc-${lang}`, `cpp.xlatsrc-${lang}`]);
    assert.ok(languages[0].extensions.includes(`.${lang}.c`), `.${lang}.c is not C (${lang})`);
    for (const ending of ['cpp', 'cc', 'h', 'hpp'])
      assert.ok(languages[1].extensions.includes(`.${lang}.${ending}`), `.${lang}.${ending} is not C++ (${lang})`);
    for (const language of languages)
      assert.ok(fs.existsSync(path.join(dir, language.configuration)), `${language.id} lacks its configuration`);
    assert.deepEqual(manifest.contributes.grammars.map(g => g.language), languages.map(l => l.id));
    assert.deepEqual(manifest.activationEvents, languages.map(l => `onLanguage:${l.id}`));
    assert.equal(manifest.main, './dist/extension.js');
    assert.ok(manifest.files.includes('dist/extension.js'), 'the bundle is not among the files packed');
    assert.equal(manifest.dependencies, undefined, 'the client is bundled, not installed');
    const settings = manifest.contributes.configuration.properties;
    for (const setting of ['xlatsrc.lsp.path', 'xlatsrc.definition', 'xlatsrc.clangd.path'])
      assert.equal(settings[setting]?.type, 'string', `${setting} is not declared`);
  });
  await check(`${name}: the client is bundled`, () => {
    assert.ok(fs.existsSync(path.join(dir, 'dist', 'extension.js')), 'no dist/extension.js');
  });
  const vsix = fs.readdirSync(vscodeDir).find(file => file.startsWith(`${name}-`) && file.endsWith('.vsix'));
  await check(`${name}: the .vsix carries the bundle and no node_modules`, () => {
    assert.ok(vsix, `no ${name}-*.vsix`);
    const names = zipNames(path.join(vscodeDir, vsix));
    for (const file of ['extension/package.json', 'extension/dist/extension.js', 'extension/language-configuration.json'])
      assert.ok(names.includes(file), `${file} is not in ${vsix}: ${names.join(', ')}`);
    assert.deepEqual(names.filter(file => file.includes('node_modules/')), []);
  });
}

// The client starts the server (named by the setting, or found on PATH) for
// its own languages' documents, hands it the definition file, and stops it.
const ru = path.join(vscodeDir, extensions.includes('xlatsrc-ru') ? 'xlatsrc-ru' : extensions[0] || 'none');
const lang = path.basename(ru).slice('xlatsrc-'.length);
const bundle = path.join(ru, 'dist', 'extension.js');
const sessions = [
  ['named by xlatsrc.lsp.path', 'configured', { 'xlatsrc.lsp.path': 'configured/my-lsp' }],
  ['found on PATH', 'on-path', {}],
];
for (const [what, bin, lspSetting] of sessions) {
  await check(`${path.basename(ru)}: the client starts the server ${what} and stops it`, async () => {
    const messages = fakeServerAt(path.join(work, bin, bin === 'on-path' ? 'xlatsrc-lsp' : 'my-lsp'),
      path.join(work, `${bin}.log`));
    const native = document(path.join(work, `hallo.${lang}.c`), `c.xlatsrc-${lang}`);
    const plain = document(path.join(work, 'plain.c'), 'c');
    const { stub, shown } = fakeVscode({
      settings: { ...lspSetting, 'xlatsrc.definition': 'klasse.def', 'xlatsrc.clangd.path': 'clangd-19' },
      folder: work,
      documents: [native, plain],
    });
    const saved = process.env.PATH;
    process.env.PATH = [path.join(work, 'on-path'), saved].join(path.delimiter);
    const extension = loadBundle(bundle, stub);
    try {
      await within(extension.activate(context(ru)), 'activation');
    } finally {
      process.env.PATH = saved;
    }
    await until(() => messages().some(m => m.method === 'textDocument/didOpen'), 'the document to be opened');
    await within(extension.deactivate(), 'deactivation');
    await until(() => messages().some(m => m.method === 'exit'), 'exit');
    const got = messages();
    // The client library adds --stdio, which xlatsrc-lsp takes.
    assert.deepEqual(got[0], { argv: ['--clangd', 'clangd-19', '--stdio'] });
    assert.deepEqual(got.slice(1).map(m => m.method),
      ['initialize', 'initialized', 'textDocument/didOpen', 'shutdown', 'exit']);
    assert.deepEqual(got[1].params.initializationOptions, { definition: path.join(work, 'klasse.def') });
    assert.equal(got[3].params.textDocument.uri, native.uri.toString());
    assert.equal(got[3].params.textDocument.languageId, `c.xlatsrc-${lang}`);
    assert.deepEqual(shown, []);
  });
}

// A change of the settings stops the server and starts it with the new ones;
// a change of other settings leaves it alone.
await check(`${path.basename(ru)}: a change of the settings restarts the server`, async () => {
  const messages = fakeServerAt(path.join(work, 'restart', 'my-lsp'), path.join(work, 'restart.log'));
  const { stub, changeSettings } = fakeVscode({
    settings: { 'xlatsrc.lsp.path': 'restart/my-lsp', 'xlatsrc.definition': 'a.def' },
    folder: work,
    documents: [],
  });
  const extension = loadBundle(bundle, stub);
  await within(extension.activate(context(ru)), 'activation');
  await until(() => messages().some(m => m.method === 'initialized'), 'the server to start');
  changeSettings({ 'editor.fontSize': 20 });
  changeSettings({ 'xlatsrc.definition': 'b.def' });
  await until(() => messages().filter(m => m.method === 'initialized').length === 2, 'the server to start again');
  await within(extension.deactivate(), 'deactivation');
  await until(() => messages().filter(m => m.method === 'exit').length === 2, 'exit');
  // The library itself answers a change of settings with $/setTrace.
  const got = messages().filter(m => !m.method?.startsWith('$/'));
  assert.deepEqual(got.map(m => m.method ?? 'started'),
    ['started', 'initialize', 'initialized', 'shutdown', 'exit', 'started', 'initialize', 'initialized', 'shutdown', 'exit']);
  assert.deepEqual(got.filter(m => m.method === 'initialize').map(m => m.params.initializationOptions.definition),
    [path.join(work, 'a.def'), path.join(work, 'b.def')]);
});

// Without a server, one message says so and how to get one, and the extension
// is active while the message waits for the user.
for (const [what, settings] of [['on PATH', {}], ['at the configured path', { 'xlatsrc.lsp.path': 'no/such/xlatsrc-lsp' }]]) {
  await check(`${path.basename(ru)}: no server ${what} gives one message`, async () => {
    const { stub, shown } = fakeVscode({ settings, folder: work, documents: [] });
    const saved = process.env.PATH;
    process.env.PATH = path.join(work, 'empty');
    try {
      const extension = loadBundle(bundle, stub);
      await within(extension.activate(context(ru)), 'activation');
      await within(extension.deactivate(), 'deactivation');
    } finally {
      process.env.PATH = saved;
    }
    assert.equal(shown.length, 1, JSON.stringify(shown));
    const [kind, message] = shown[0];
    assert.equal(kind, 'warning');
    assert.match(message, /^xlatsrc-lsp was not found/);
    assert.match(message, /Install xlatsrc/);
    assert.match(message, /xlatsrc\.lsp\.path/);
    if (settings['xlatsrc.lsp.path']) assert.match(message, /no\/such\/xlatsrc-lsp/);
  });
}

fs.rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
