// The page's words in every pack's language come from its catalogue
// (po/LANG.po, context "page"), each of them: none falls back to English.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { site_dir, source_dir } from './support.mjs';

const data = (name) => JSON.parse(fs.readFileSync(path.join(site_dir, 'data', name), 'utf8'));
const quoted = (text) => JSON.stringify(text);

test('every pack language has all the page words of its catalogue', () => {
  const words = data('page_words.json');
  const english = words.en;
  assert.ok(english.title, 'the English words come from web/page_messages.pot');
  for (const {lang} of data('languages.json')) {
    const catalogue = fs.readFileSync(path.join(source_dir, 'po', `${lang}.po`), 'utf8');
    for (const [key, word] of Object.entries(english)) {
      const own = words[lang]?.[key];
      assert.ok(own, `${lang}: the page word "${key}" (${word}) is missing from po/${lang}.po`);
      assert.ok(catalogue.includes(`msgctxt "page"\nmsgid ${quoted(word)}\nmsgstr ${quoted(own)}\n`),
                `${lang}: "${key}" is not po/${lang}.po's translation of ${quoted(word)}`);
    }
  }
});
