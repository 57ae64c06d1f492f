// The page: the pupil's program in an editor with the pack's words
// coloured, its translation beside it as they type, and compile, run, stop
// and share.
import { history, defaultKeymap, historyKeymap } from '@codemirror/commands';
import { lintGutter, setDiagnostics } from '@codemirror/lint';
import { EditorState } from '@codemirror/state';
import { EditorView, keymap, lineNumbers } from '@codemirror/view';

import { places } from './diagnostics.js';
import { native_words, set_words, words_of_definition } from './highlight.js';
import { translator } from './translator.js';

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const storage_prefix = 'xlatsrc-page:';
const output_kept = 20000;  // characters of the program's output shown
const input_bytes = 64 * 1024;  // of typed input handed over at once

async function fetch_data(name, kind = 'json') {
  const response = await fetch(`data/${name}`);
  if (!response.ok) throw new Error(`cannot load data/${name}`);
  return kind === 'json' ? response.json() : kind === 'bytes' ? new Uint8Array(await response.arrayBuffer())
                                                              : response.text();
}

// The page's words in `lang`, each missing one in English.
function page_words(all, lang) {
  return {...all.en, ...(all[lang] ?? {})};
}

// "#lang=ru&code=…": the program that a shared link carries.
function shared_program() {
  const fields = new URLSearchParams(location.hash.slice(1));
  const code = fields.get('code');
  if (!code) return null;
  const bytes = Uint8Array.from(atob(code.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));
  return {lang: fields.get('lang'), dialect: fields.get('dialect') ?? 'c', text: decoder.decode(bytes)};
}

function share_link(lang, dialect, text) {
  let binary = '';
  for (const byte of encoder.encode(text)) binary += String.fromCharCode(byte);
  const code = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return `#lang=${lang}&dialect=${dialect}&code=${code}`;
}

class page {
  async start() {
    const [languages, english, all_words, module] = await Promise.all([
      fetch_data('languages.json'), fetch_data('english_words.json'), fetch_data('page_words.json'),
      import(new URL('./xlatsrc.mjs', import.meta.url).href).then((m) => m.default()),
    ]);
    this.english = english;
    this.all_words = all_words;
    this.translator = new translator(module);
    this.program = null;
    this.runner = null;
    this.compiles = 0;
    const shared = shared_program();
    const select = $('language');
    for (const {lang, name} of languages) select.add(new Option(name, lang));
    this.lang = shared?.lang ?? localStorage.getItem(`${storage_prefix}lang`) ?? 'ru';
    if (!languages.some((l) => l.lang === this.lang)) this.lang = 'ru';
    select.value = this.lang;
    $('dialect').value = shared?.dialect ?? 'c';
    this.view = new EditorView({parent: $('editor'), state: this.editor_state('', new Map())});
    await this.load_language(this.lang, shared?.text);
    select.onchange = () => this.load_language(select.value);
    $('dialect').onchange = () => this.changed();
    $('compile').onclick = () => this.compile();
    $('run').onclick = () => this.run();
    $('stop').onclick = () => this.stop();
    $('share').onclick = () => this.share();
    $('toggle-translation').onclick = () => this.toggle_translation();
    $('definition-file').onchange = (event) => this.load_definition(event.target.files[0]);
    $('input').onkeydown = (event) => this.typed_key(event);
    this.controlled = this.start_service_worker();
    document.body.dataset.ready = 'yes';
  }

  editor_state(text, words) {
    return EditorState.create({
      doc: text,
      extensions: [lineNumbers(), history(), keymap.of([...defaultKeymap, ...historyKeymap]), lintGutter(),
                   native_words(words), EditorView.lineWrapping,
                   EditorView.updateListener.of((update) => { if (update.docChanged) this.changed(); })],
    });
  }

  async load_language(lang, text = null) {
    this.lang = lang;
    localStorage.setItem(`${storage_prefix}lang`, lang);
    const [definition, words, example] = await Promise.all([
      fetch_data(`${lang}.def`, 'bytes'), fetch_data(`${lang}.words.json`), fetch_data(`${lang}.c`, 'text')]);
    this.definition = definition;
    this.definition_name = `${lang}.def`;
    this.words = new Map([...Object.entries(this.english), ...Object.entries(words)]);
    this.show_words();
    const kept = localStorage.getItem(`${storage_prefix}program:${lang}`);
    this.set_text(text ?? kept ?? example);
  }

  // The page's own words in the chosen language.
  show_words() {
    this.text = page_words(this.all_words, this.lang);
    document.documentElement.lang = this.lang;
    document.documentElement.dir = ['ar', 'fa', 'he'].includes(this.lang) ? 'rtl' : 'ltr';
    for (const element of document.querySelectorAll('[data-word]')) element.textContent = this.text[element.dataset.word];
    const hidden = $('translation-pane').closest('main').classList.contains('no-translation');
    $('toggle-translation').textContent = this.text[hidden ? 'show_translation' : 'hide_translation'];
  }

  set_text(text) {
    this.view.dispatch({changes: {from: 0, to: this.view.state.doc.length, insert: text},
                        effects: set_words.of(this.words)});
    this.changed();
  }

  // After each edit: the translation, kept program, and stale compile.
  changed() {
    const text = this.view.state.doc.toString();
    localStorage.setItem(`${storage_prefix}program:${this.lang}`, text);
    const result = this.translator.translate(encoder.encode(text), this.definition,
                                             {source: this.source_name(), definition: this.definition_name});
    const translation = $('translation');
    if (result.error) {
      translation.textContent = result.errors;
      translation.classList.add('failed');
    } else {
      translation.textContent = result.text;
      translation.classList.remove('failed');
    }
    this.program = null;
    $('run').disabled = true;
  }

  source_name() { return $('dialect').value === 'cpp' ? 'program.cpp' : 'program.c'; }

  status(text) { $('status').textContent = text; }

  // Resolves once the service worker controls the page (or cannot), so
  // that the compiler's worker, and the files it fetches, go through it.
  start_service_worker() {
    if (!('serviceWorker' in navigator)) return Promise.resolve();
    return new Promise((resolve) => {
      if (navigator.serviceWorker.controller) resolve();
      navigator.serviceWorker.addEventListener('controllerchange', resolve);
      navigator.serviceWorker.register('sw.js').catch(resolve);
      setTimeout(resolve, 5000);
    });
  }

  async compiler() {
    await this.controlled;
    if (!this.compiler_worker) this.compiler_worker = new Worker('compiler.js', {type: 'module'});
    return this.compiler_worker;
  }

  async compile() {
    const source = this.source_name();
    const prepared = this.translator.prepare_compile(encoder.encode(this.view.state.doc.toString()),
                                                     this.definition, source);
    $('messages').replaceChildren();
    if (prepared.error) {
      this.show_messages(prepared.error, source);
      return;
    }
    this.status(this.text.compiling);
    const id = ++this.compiles;
    const worker = await this.compiler();
    const answer = await new Promise((resolve) => {
      worker.onmessage = ({data}) => {
        if (data.id !== id) return;
        if (data.loading) this.status(this.text.loading_compiler);
        else resolve(data);
      };
      worker.postMessage({id, dialect: $('dialect').value, path: prepared.mirror_path, text: prepared.text});
    });
    if (answer.unavailable) {
      prepared.session.delete();
      this.status(`${this.text.compiler_unavailable} ${answer.unavailable}`);
      return;
    }
    const mapped = prepared.session.map(answer.errors);
    prepared.session.delete();
    this.show_messages(mapped, source);
    this.program = answer.status === 0 ? answer.program : null;
    $('run').disabled = !this.program;
    this.status(answer.status === 0 && !mapped.trim() ? this.text.compiled : '');
    document.body.dataset.compiled = String(this.compiles);
  }

  show_messages(text, source) {
    const list = $('messages');
    list.replaceChildren();
    const found = places(text, source, this.view.state.doc);
    for (const line of text.split('\n').filter((l) => /: (error|warning|fatal error|note): /.test(l))) {
      const item = document.createElement('li');
      item.textContent = line;
      item.className = /: (fatal )?error: /.test(line) ? 'error' : /: warning: /.test(line) ? 'warning' : 'note';
      const place = found.find((p) => line.startsWith(`${source}:${p.line}:${p.column}:`));
      if (place) item.onclick = () => { this.view.dispatch({selection: {anchor: place.from}}); this.view.focus(); };
      list.append(item);
    }
    this.view.dispatch(setDiagnostics(this.view.state, found.map((p) => (
      {from: p.from, to: p.to, severity: p.severity, message: p.message}))));
  }

  run() {
    if (!this.program) {
      this.status(this.text.compile_first);
      return;
    }
    this.stop();
    const output = $('output');
    output.textContent = '';
    this.status(this.text.running);
    const runner = this.runner = new Worker('runner.js', {type: 'module'});
    const stream = new TextDecoder();
    // Shown at most once a frame; of an output without end, the last part.
    let pending = '';
    let frame = 0;
    const show = () => {
      frame = 0;
      const text = output.textContent + pending;
      pending = '';
      output.textContent = text.length > output_kept ? text.slice(-output_kept) : text;
      output.scrollTop = output.scrollHeight;
    };
    runner.onmessage = ({data}) => {
      if (data.output) {
        pending += (data.skipped ? '\n…\n' : '') + stream.decode(data.output, {stream: true});
        if (pending.length > output_kept) pending = pending.slice(-output_kept);
        if (!frame) frame = requestAnimationFrame(show);
      } else if (data.wants_input) {
        this.typed.wants = true;
        this.give_input();
      } else if (data.failure) {
        pending += `\n${data.failure}\n`;
      } else if ('status' in data) {
        if (frame) cancelAnimationFrame(frame);
        show();
        this.finished(`${this.text.exit_status} ${data.status}.`);
      }
    };
    this.show_output = () => { if (frame) cancelAnimationFrame(frame); frame = 0; };
    // Where the page may share memory with the worker, the program reads
    // what the pupil types while it runs, the input box's text first.
    if (self.crossOriginIsolated) {
      const shared = new SharedArrayBuffer(8 + input_bytes);
      this.typed = {state: new Int32Array(shared, 0, 2), bytes: new Uint8Array(shared, 8), queue: [], wants: false};
      if ($('input').value) this.typed.queue.push(encoder.encode($('input').value));
      $('input').value = '';
      runner.postMessage({program: this.program, shared});
    } else {
      this.typed = null;
      runner.postMessage({program: this.program, input: $('input').value});
    }
    $('stop').disabled = false;
  }

  // Hands the next typed piece to a program that waits for one; null ends the input.
  give_input() {
    const typed = this.typed;
    if (!typed?.wants || typed.queue.length === 0) {
      document.body.dataset.waiting = typed?.wants ? 'yes' : 'no';
      return;
    }
    const piece = typed.queue.shift();
    const bytes = piece === null ? new Uint8Array(0) : piece.subarray(0, typed.bytes.length);
    if (piece !== null && piece.length > bytes.length) typed.queue.unshift(piece.subarray(bytes.length));
    typed.bytes.set(bytes);
    Atomics.store(typed.state, 1, piece === null ? -1 : bytes.length);
    Atomics.store(typed.state, 0, 1);
    Atomics.notify(typed.state, 0);
    typed.wants = false;
    document.body.dataset.waiting = 'no';
  }

  // Enter in the input box sends its line to the running program (shown in
  // the output, as a terminal echoes it); Ctrl+D ends the input.
  typed_key(event) {
    if (!this.runner || !this.typed) return;
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      const line = `${$('input').value}\n`;
      $('input').value = '';
      $('output').textContent += line;
      this.typed.queue.push(encoder.encode(line));
      this.give_input();
    } else if (event.key === 'd' && event.ctrlKey) {
      event.preventDefault();
      this.typed.queue.push(null);
      this.give_input();
    }
  }

  finished(text) {
    this.runner?.terminate();
    this.runner = null;
    $('stop').disabled = true;
    this.status(text);
    document.body.dataset.finished = text;
  }

  stop() {
    if (!this.runner) return;
    this.show_output();
    this.finished(this.text.stopped);
  }

  share() {
    window.history.replaceState(null, '', share_link(this.lang, $('dialect').value, this.view.state.doc.toString()));
    navigator.clipboard?.writeText(location.href).catch(() => {});
    this.status(this.text.shared);
  }

  toggle_translation() {
    const main = $('translation-pane').closest('main');
    main.classList.toggle('no-translation');
    this.show_words();
  }

  async load_definition(file) {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    this.definition = bytes;
    this.definition_name = file.name.replace(/[^\p{L}\p{N}._-]/gu, '_') || 'teacher.def';
    const text = bytes[0] === 0xFF && bytes[1] === 0xFE ? new TextDecoder('utf-16le').decode(bytes)
                                                        : decoder.decode(bytes);
    this.words = new Map([...Object.entries(this.english), ...words_of_definition(text, this.english)]);
    this.view.dispatch({effects: set_words.of(this.words)});
    this.changed();
  }
}

new page().start().catch((error) => {
  $('status').textContent = String(error);
  document.body.dataset.ready = 'failed';
});
