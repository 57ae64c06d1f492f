// xlatsrc's translation in the page: the WebAssembly module runs the
// program's own run on files of its memory file system, so that the page
// writes what `xlatsrc` writes and says what it says.

// The start-up locale of every run: the editor's text is UTF-8, and the
// packs' empty locale line takes it for their output too.
export const page_locale = 'C.UTF-8';

const work_dir = '/page';
const mirror_dir = '/mirror';
const console_file = '/streams/console';
const errors_file = '/streams/errors';
const decoder = new TextDecoder();

export class translator {
  // `module` is the instantiated module (xlatsrc.mjs's factory resolved).
  constructor(module) {
    this.module = module;
    this.fs = module.FS;
    this.fs.mkdir(work_dir);
    this.fs.mkdir('/streams');
    this.fs.chdir(work_dir);
  }

  // Runs `xlatsrc SOURCE OUTPUT DEFINITION` in `locale` on `files` (name →
  // bytes or text, written into an emptied working directory first). Gives the exit status,
  // the output's bytes (null when there is none), and the console lines and
  // diagnostics as text.
  run(files, source, output, definition, locale = page_locale) {
    for (const name of this.fs.readdir(work_dir)) {
      if (name !== '.' && name !== '..') this.fs.unlink(`${work_dir}/${name}`);
    }
    for (const [name, content] of Object.entries(files)) this.fs.writeFile(`${work_dir}/${name}`, content);
    const args = new this.module.string_list();
    for (const arg of ['xlatsrc', source, output, definition]) args.push_back(arg);
    const status = this.module.run_xlatsrc(args, locale, console_file, errors_file);
    args.delete();
    let bytes = null;
    if (this.fs.analyzePath(`${work_dir}/${output}`).exists) bytes = this.read(`${work_dir}/${output}`);
    return {
      status,
      output: bytes,
      console: decoder.decode(this.fs.readFile(console_file)),
      errors: decoder.decode(this.fs.readFile(errors_file)),
    };
  }

  // The pupil's `text` translated with the pack `definition` (bytes): the
  // translation as text, or xlatsrc's error with its line and column.
  translate(text, definition, names = {source: 'program.c', definition: 'pack.def'}) {
    const translated = names.source.replace(/(\.[^.]*)?$/, '.translated$1');
    const result = this.run({[names.source]: text, [names.definition]: definition},
                            names.source, translated, names.definition);
    if (result.status === 0) return {text: decoder.decode(result.output), errors: result.errors};
    return {error: parse_diagnostic(result.errors), errors: result.errors, console: result.console};
  }

  // One compile's translation into a mirror: {session, mirror_path, text}
  // or {error}; session.map(stderr) gives the compiler's messages back in
  // the pupil's words, and session.delete() frees it.
  prepare_compile(text, definition, source = 'program.c') {
    this.run({[source]: text, 'pack.def': definition}, source, `${source}.out`, 'pack.def');
    this.remove_tree(mirror_dir);
    this.fs.mkdir(mirror_dir);
    const session = new this.module.compile_session(source, 'pack.def', page_locale, mirror_dir);
    const error = session.error();
    if (error) {
      session.delete();
      return {error};
    }
    const mirror_path = session.mirror_path();
    return {session, mirror_path, text: this.read(mirror_path)};
  }

  remove_tree(path) {
    if (!this.fs.analyzePath(path).exists) return;
    if (this.fs.isDir(this.fs.lstat(path).mode)) {
      this.fs.chmod(path, 0o755);
      for (const name of this.fs.readdir(path)) {
        if (name !== '.' && name !== '..') this.remove_tree(`${path}/${name}`);
      }
      this.fs.rmdir(path);
    } else {
      this.fs.unlink(path);
    }
  }

  // A file that the module wrote. Its umask() answers every bit, so the
  // program's files come without permissions, which the file system enforces.
  read(path) {
    this.fs.chmod(path, 0o644);
    return this.fs.readFile(path);
  }
}

// "xlatsrc: FILE:LINE:COLUMN: error: TEXT" as {file, line, column, severity,
// text}; line and column 0 where the line has none.
export function parse_diagnostic(errors) {
  const line = errors.split('\n').find((l) => l.startsWith('xlatsrc: ')) ?? errors;
  const match = /^xlatsrc: (?:(.*?):(?:(\d+):(?:(\d+):)?)? )?(error|warning): (.*)$/.exec(line);
  if (!match) return {file: '', line: 0, column: 0, severity: 'error', text: line};
  return {file: match[1] ?? '', line: Number(match[2] ?? 0), column: Number(match[3] ?? 0),
          severity: match[4], text: match[5]};
}
