// The pupil's native words coloured as the editors colour them: each word
// of the pack takes the kind of the English word it stands for; comments
// and literals are left to their own colours.
import { RangeSetBuilder, StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView } from '@codemirror/view';

// A new table of words (native or English word → kind) for the editor.
export const set_words = StateEffect.define();

const token = /\/\*[\s\S]*?(?:\*\/|$)|\/\/[^\n]*|"(?:[^"\\\n]|\\.)*"?|'(?:[^'\\\n]|\\.)*'?|#?[\p{L}\p{M}\p{N}_]+/gu;

function decorations(text, words) {
  const builder = new RangeSetBuilder();
  for (const match of text.matchAll(token)) {
    const [word] = match;
    let kind = null;
    if (word.startsWith('/')) kind = 'comment';
    else if (word.startsWith('"') || word.startsWith("'")) kind = 'string';
    else if (words.has(word)) kind = words.get(word);
    else if (word.startsWith('#') && words.has(word.slice(1))) kind = words.get(word.slice(1));
    if (kind) builder.add(match.index, match.index + word.length, Decoration.mark({class: `w-${kind}`}));
  }
  return builder.finish();
}

// The editor extension; `words` is the first table.
export function native_words(words) {
  const field = StateField.define({
    create: (state) => ({words, marks: decorations(state.doc.toString(), words)}),
    update(value, transaction) {
      let next = value.words;
      for (const effect of transaction.effects) if (effect.is(set_words)) next = effect.value;
      if (next === value.words && !transaction.docChanged) return value;
      return {words: next, marks: decorations(transaction.state.doc.toString(), next)};
    },
    provide: (f) => EditorView.decorations.from(f, (value) => value.marks),
  });
  return field;
}

// The words of a definition file's text that are coloured: each key whose
// value is an English word the editors know, with that word's kind.
export function words_of_definition(text, english) {
  const lines = text.replace(/^\ufeff/, '').split(/\r\n|\r|\n/);
  const words = new Map();
  for (let i = 2; i + 1 < lines.length; ++i) {
    if (!lines[i]) continue;
    const [key, value] = [lines[i], lines[i + 1]];
    if (key.length > 1 && !words.has(key) && value in english) words.set(key, english[value]);
    ++i;
  }
  return words;
}
