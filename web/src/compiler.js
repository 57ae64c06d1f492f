// The compiler's worker: Clang in WebAssembly, loaded on the first compile
// (the service worker keeps its files for later visits). Gets {id, dialect,
// path, text}; answers {id, status, errors, program} where program is the
// WebAssembly (WASI) program's bytes, or null.
let clang = null;

function tree_of(path, text) {
  const root = {};
  const parts = path.split('/').filter(Boolean);
  let dir = root;
  for (const part of parts.slice(0, -1)) dir = dir[part] = {};
  dir[parts.at(-1)] = text;
  return root;
}

self.onmessage = async ({data}) => {
  const chunks = [];
  const errors = (bytes) => { if (bytes) chunks.push(bytes.slice()); };
  let status = 0;
  let program = null;
  try {
    if (!clang) {
      self.postMessage({id: data.id, loading: true});
      clang = await import('./clang/bundle.js');
    }
    const args = [data.dialect === 'cpp' ? 'clang++' : 'clang', '-fno-color-diagnostics', '-O1',
                  data.path, '-o', '/out/program.wasm'];
    const files = tree_of(data.path, data.text);
    files.out = {};
    const result = await clang.runClang(args, files, {stderr: errors, stdout: errors});
    program = result.out['program.wasm'];
  } catch (error) {
    if (error instanceof clang?.Exit) {
      status = error.code;
    } else {
      self.postMessage({id: data.id, unavailable: String(error)});
      return;
    }
  }
  const errors_text = new TextDecoder().decode(await new Blob(chunks).arrayBuffer());
  self.postMessage({id: data.id, status, errors: errors_text, program}, program ? [program.buffer] : []);
};
