// The compiler's messages, mapped to the pupil's words by the module, as
// places in the editor: "FILE:LINE:COLUMN: SEVERITY: TEXT", the column in
// bytes of the line's UTF-8 (as Clang counts).
const located = /^([^:\n]+):(\d+):(\d+): (error|warning|note|fatal error): (.*)$/;
const identifier = /[\p{L}\p{M}\p{N}_]+/uy;
const encoder = new TextEncoder();

// The editor offset of byte column `column` (from 1) on `line`'s text.
function unit_of_column(text, column) {
  let bytes = 0;
  let unit = 0;
  for (const character of text) {
    if (bytes >= column - 1) break;
    bytes += encoder.encode(character).length;
    unit += character.length;
  }
  return unit;
}

// The lines of `text` that name a place in `file`, as {line, column,
// severity, message, from, to} in `doc` (a CodeMirror document); the marker
// covers the word at the place, or one character.
export function places(text, file, doc) {
  const found = [];
  for (const line of text.split('\n')) {
    const match = located.exec(line);
    if (!match || match[1] !== file) continue;
    const number = Number(match[2]);
    if (number < 1 || number > doc.lines) continue;
    const at = doc.line(number);
    const unit = unit_of_column(at.text, Number(match[3]));
    identifier.lastIndex = unit;
    const word = identifier.exec(at.text);
    const from = Math.min(at.from + unit, at.to);
    const to = word ? at.from + unit + word[0].length : Math.min(from + 1, at.to);
    const severity = match[4] === 'fatal error' ? 'error' : match[4] === 'note' ? 'info' : match[4];
    found.push({line: number, column: Number(match[3]), severity, message: match[5], from, to: Math.max(to, from)});
  }
  return found;
}
