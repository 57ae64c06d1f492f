#!/usr/bin/env python3
"""Writes the page's data beside it: for each pack its definition file, its
example program and the native words that the page colours (those that the
editors colour, from editors/generate.py), the kinds of the English words
(editors/english_words.py) for a teacher's own definition file, and the
page's words in each language (page_words.json): the English of
web/page_messages.pot by the key its comment names, and each po/LANG.po's
translations of them (context "page"); a word that a catalogue leaves out,
or marks fuzzy, is left out of its language, and the page shows it in English.

Usage: page_data.py SITE_DIR SOURCE_DIR
SITE_DIR/index.html: web/src/index.html with its words in English. Under
SITE_DIR/data: languages.json, english_words.json, page_words.json,
LANG.def, LANG.c and LANG.words.json for each pack.
"""

import ast
import glob
import json
import os
import re
import shutil
import sys

source_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..")
sys.path.insert(0, os.path.join(source_dir, "editors"))
from english_words import WORDS  # noqa: E402
from generate import coloured_words, language_name, read_pack  # noqa: E402


PAGE_CONTEXT = "page"


def read_catalogue(path):
    """The entries of a .po or .pot file, each a dict of its comments ("#."
    lines as "key", "#," flags as "flags") and its msgctxt, msgid and msgstr."""
    entries, entry, field = [], {}, None
    with open(path, encoding="utf-8") as file:
        for line in [*file, ""]:
            line = line.strip()
            if not line or (line.startswith("#") and "msgid" in entry):
                if "msgid" in entry:
                    entries.append(entry)
                    entry, field = {}, None
                if not line:
                    continue
            if line.startswith("#."):
                entry["key"] = line[2:].strip()
            elif line.startswith("#,"):
                entry["flags"] = line[2:]
            elif line.startswith("#"):
                continue
            elif line.startswith('"'):
                entry[field] += ast.literal_eval(line)
            else:
                field, _, value = line.partition(" ")
                entry[field] = ast.literal_eval(value)
    return entries


def page_words(source_dir):
    """The page's words: {"en": {key: English}, LANG: {key: translation}}."""
    template = read_catalogue(os.path.join(source_dir, "web", "page_messages.pot"))
    keys = {entry["msgid"]: entry["key"] for entry in template if entry.get("msgctxt") == PAGE_CONTEXT}
    words = {"en": {key: english for english, key in keys.items()}}
    for path in sorted(glob.glob(os.path.join(source_dir, "po", "*.po"))):
        lang = os.path.basename(path)[:-3]
        words[lang] = {keys[entry["msgid"]]: entry["msgstr"] for entry in read_catalogue(path)
                       if entry.get("msgctxt") == PAGE_CONTEXT and entry["msgid"] in keys and entry["msgstr"]
                       and "fuzzy" not in entry.get("flags", "")}
    return words


def write_page(path, source_dir, english):
    """web/src/index.html with each element marked data-word="KEY" holding its
    English, the words the page shows until it has its language's."""
    with open(os.path.join(source_dir, "web", "src", "index.html"), encoding="utf-8") as file:
        page = file.read()

    def filled(match):
        if match[2] not in english:
            sys.exit(f"web/src/index.html: the page word {match[2]} is not in web/page_messages.pot")
        return match[1] + english[match[2]] + match[3]

    page = re.sub(r'(data-word="([a-z_]+)"[^>]*>)(</)', filled, page)
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write(page)


def write_json(path, data):
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        json.dump(data, file, ensure_ascii=False, sort_keys=True)


def main(site_dir):
    data = os.path.join(site_dir, "data")
    os.makedirs(data, exist_ok=True)
    languages = []
    definitions = os.path.join(source_dir, "definitions")
    for name in sorted(os.listdir(definitions)):
        if not name.endswith(".def") or name == "default.def":
            continue
        lang = name[:-4]
        title, rules = read_pack(os.path.join(definitions, name))
        examples = sorted(f for f in os.listdir(os.path.join(source_dir, "examples", lang)) if f.endswith(".c"))
        shutil.copyfile(os.path.join(definitions, name), os.path.join(data, f"{lang}.def"))
        shutil.copyfile(os.path.join(source_dir, "examples", lang, examples[0]), os.path.join(data, f"{lang}.c"))
        words = {key: WORDS[english][0] for key, english in coloured_words(rules)}
        write_json(os.path.join(data, f"{lang}.words.json"), words)
        languages.append({"lang": lang, "name": language_name(title, lang)})
    write_json(os.path.join(data, "languages.json"), languages)
    write_json(os.path.join(data, "english_words.json"), {word: kind for word, (kind, _, _) in WORDS.items()})
    words = page_words(source_dir)
    write_json(os.path.join(data, "page_words.json"), words)
    write_page(os.path.join(site_dir, "index.html"), source_dir, words["en"])


if __name__ == "__main__":
    main(sys.argv[1])
