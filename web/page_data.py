#!/usr/bin/env python3
"""Writes the page's data beside it: for each pack its definition file, its
example program and the native words that the page colours (those that the
editors colour, from editors/generate.py), the kinds of the English words
(editors/english_words.py) for a teacher's own definition file, and the
page's words in each language (page_words.json).

Usage: page_data.py SITE_DIR SOURCE_DIR
Under SITE_DIR/data: languages.json, english_words.json, page_words.json,
LANG.def, LANG.c and LANG.words.json for each pack.
"""

import json
import os
import shutil
import sys

source_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..")
sys.path.insert(0, os.path.join(source_dir, "editors"))
from english_words import WORDS  # noqa: E402
from generate import coloured_words, language_name, read_pack  # noqa: E402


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
    shutil.copyfile(os.path.join(source_dir, "web", "page_words.json"), os.path.join(data, "page_words.json"))


if __name__ == "__main__":
    main(sys.argv[1])
