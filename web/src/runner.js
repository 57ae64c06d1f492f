// The program's worker: runs a WASI program with the input it is given,
// posting its output as it comes ({output}) and then its end ({status}).
// The page ends a program that does not stop by ending this worker.
import { ConsoleStdout, Fd, File, OpenFile, WASI, WASIProcExit } from '@bjorn3/browser_wasi_shim';

// Standard input that the pupil types while the program runs: a read that
// finds nothing held asks the page ({wants_input}) and waits on the shared
// buffer until the page puts bytes there: [state, length] then the bytes;
// state 1 says they are there, a length of -1 says the input has ended.
class typed_input extends Fd {
  constructor(shared, before_waiting) {
    super();
    this.state = new Int32Array(shared, 0, 2);
    this.bytes = new Uint8Array(shared, 8);
    this.held = new Uint8Array(0);
    this.before_waiting = before_waiting;
  }

  fd_read(size) {
    if (this.held !== null && this.held.length === 0) {
      this.before_waiting();
      self.postMessage({wants_input: true});
      while (Atomics.load(this.state, 0) === 0) Atomics.wait(this.state, 0, 0);
      const length = Atomics.load(this.state, 1);
      this.held = length < 0 ? null : this.bytes.slice(0, length);
      Atomics.store(this.state, 0, 0);
    }
    if (this.held === null) return {ret: 0, data: new Uint8Array(0)};
    const data = this.held.slice(0, size);
    this.held = this.held.subarray(data.length);
    return {ret: 0, data};
  }
}

// Output is posted in pieces at most this often, and of each piece only
// the last bytes, so that a program that prints without end does not flood
// the page.
const post_interval_ms = 50;
const piece_bytes = 64 * 1024;

self.onmessage = async ({data}) => {
  let held = [];
  let held_bytes = 0;
  let skipped = false;
  let posted = performance.now();
  const flush = () => {
    if (held.length) {
      const bytes = new Uint8Array(held.reduce((size, chunk) => size + chunk.length, 0));
      let at = 0;
      for (const chunk of held) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      self.postMessage({output: bytes, skipped}, [bytes.buffer]);
    }
    held = [];
    held_bytes = 0;
    skipped = false;
    posted = performance.now();
  };
  const post = (bytes) => {
    held.push(bytes.slice());
    held_bytes += bytes.length;
    while (held_bytes - held[0].length >= piece_bytes) {
      held_bytes -= held.shift().length;
      skipped = true;
    }
    if (performance.now() - posted >= post_interval_ms) flush();
  };
  const input = data.shared ? new typed_input(data.shared, flush)
                            : new OpenFile(new File(new TextEncoder().encode(data.input)));
  const fds = [input, new ConsoleStdout(post), new ConsoleStdout(post)];
  const wasi = new WASI(['program'], [], fds);
  let status;
  try {
    const module = await WebAssembly.compile(data.program);
    const instance = await WebAssembly.instantiate(module, {wasi_snapshot_preview1: wasi.wasiImport});
    status = wasi.start(instance);
  } catch (error) {
    if (error instanceof WASIProcExit) status = error.code;
    else self.postMessage({failure: String(error)});
  }
  flush();
  self.postMessage({status});
};
