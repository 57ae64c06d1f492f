#!/usr/bin/env python3
"""The generated Vim syntax files, loaded by the real Vim in Ex mode.

vim_syntax_test.py GENERATED_DIR SOURCE_DIR XLATSRC VIM

- Every English word of editors/english_words.py is in the group that the
  table says Vim's own C and C++ syntax gives it.
- In each pack's example, opened as NAME.LANG.c (so the generated ftdetect
  rule picks the pack), every native word that stands for an English word is
  in the group that its English word has at the same place of the
  translation, in C and in C++; the same words in comments, string literals
  and longer identifiers are not.
Prints "N passed, M failed"; exits 1 on any failure.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

generated, source_dir, xlatsrc, vim = sys.argv[1:5]
sys.path.insert(0, os.path.join(source_dir, "editors"))
from english_words import WORDS  # noqa: E402



def identifier_end(line, i):
    """Where the identifier at `i` ends: letters, combining marks, digits and
    underscores go on an identifier, as in the C and C++ grammars."""
    while i < len(line) and (line[i] == "_" or unicodedata.category(line[i])[0] in "LMN"):
        i += 1
    return i

results = {"passed": 0, "failed": 0}


def check(name, failures):
    if failures:
        results["failed"] += 1
        print(f"FAILED: {name}")
        for failure in failures[:20]:
            print(f"  {failure}")
    else:
        results["passed"] += 1


def code_words(text):
    """(line, byte column, word) of each identifier outside comments and literals,
    both 1-based as Vim counts; a `#` at the head of a line's first word is kept."""
    words, in_block = [], False
    for line_no, line in enumerate(text.split("\n"), 1):
        i = 0
        while i < len(line):
            if in_block:
                close = line.find("*/", i)
                if close < 0:
                    break
                in_block, i = False, close + 2
                continue
            if line.startswith("//", i):
                break
            if line.startswith("/*", i):
                in_block, i = True, i + 2
                continue
            if line[i] in "\"'":
                quote, i = line[i], i + 1
                while i < len(line) and line[i] != quote:
                    i += 2 if line[i] == "\\" else 1
                i += 1
                continue
            start = i + 1 if line[i] == "#" and not line[:i].strip() else i
            end = identifier_end(line, start)
            if end > start:
                word = line[i:end]
                if not word[0].isdigit():
                    words.append((line_no, len(line[:i].encode()) + 1, word))
                i = end
                continue
            i += 1
    return words


def groups(path, filetype, positions, runtime):
    """The syntax group name at each (line, column) of `path`, read by Vim."""
    script = tempfile.NamedTemporaryFile("w", suffix=".vim", delete=False, encoding="utf-8")
    out = script.name + ".out"
    with script:
        script.write(f"set runtimepath^={runtime}\nfiletype on\nsyntax on\nset encoding=utf-8\n")
        script.write(f"edit {path}\n")
        if filetype:
            script.write(f"setlocal filetype={filetype}\n")
        script.write("let g:found = []\n")
        for line, column in positions:
            script.write(f'call add(g:found, synIDattr(synID({line}, {column}, 1), "name"))\n')
        script.write(f'call writefile(g:found, "{out}")\nqa!\n')
    try:
        subprocess.run([vim, "-es", "-N", "-u", "NONE", "-i", "NONE", "-S", script.name],
                       check=False, timeout=60, stdin=subprocess.DEVNULL)
        with open(out, encoding="utf-8") as file:
            return file.read().split("\n")[: len(positions)]
    finally:
        os.unlink(script.name)
        if os.path.exists(out):
            os.unlink(out)


def read_pack(path):
    with open(path, encoding="utf-8-sig") as file:
        lines = re.split(r"\r\n|\n|\r", file.read())
    rules, i = {}, 2
    while i < len(lines):
        if lines[i] and i + 1 < len(lines):
            if len(lines[i]) > 1:
                rules.setdefault(lines[i], lines[i + 1])
            i += 2
        else:
            i += 1
    return rules


def check_table(work, runtime):
    """Every English word in a function body (or as a directive), in C and C++."""
    lines, positions = ["void f(void) {"], []
    for word in WORDS:
        if word.startswith("#"):
            lines.append("#include <a.h>" if word == "#include" else f"{word} X")
            positions.append((len(lines), 1, word))
        elif word == "defined":
            lines.append("#if defined(X)")
            positions.append((len(lines), 5, word))
            lines.append("#endif")
        elif word.endswith("_cast"):
            lines.append(f"    {word}<int>(x);")
            positions.append((len(lines), 5, word))
        else:
            lines.append(f"    {word} x;")
            positions.append((len(lines), 5, word))
    lines.append("}")
    for column, extension in ((1, "c"), (2, "cpp")):
        path = os.path.join(work, f"words.{extension}")
        with open(path, "w", encoding="utf-8") as file:
            file.write("\n".join(lines) + "\n")
        found = groups(path, None, [(line, col) for line, col, _ in positions], runtime)
        check(f"the table's Vim groups in {extension}",
              [f"{word}: Vim says {got or 'none'}, the table {WORDS[word][column] or 'none'}"
               for (_, _, word), got in zip(positions, found) if got != WORDS[word][column]])


def check_example(work, runtime, lang, example):
    pack = os.path.join(source_dir, "definitions", f"{lang}.def")
    rules = read_pack(pack)
    coloured = {key: value for key, value in rules.items() if value in WORDS}
    stem, extension = os.path.splitext(example)
    native = os.path.join(work, f"{stem}.{lang}{extension}")
    shutil.copy(os.path.join(source_dir, "examples", lang, example), native)
    english = os.path.join(work, f"{stem}.{lang}.en{extension}")
    subprocess.run([xlatsrc, native, english, pack], check=True, stdout=subprocess.DEVNULL,
                   env={**os.environ, "LC_ALL": "C.UTF-8"})
    with open(native, encoding="utf-8") as file:
        native_words = [w for w in code_words(file.read()) if w[2] in coloured]
    with open(english, encoding="utf-8") as file:
        english_words = [w for w in code_words(file.read()) if w[2] in WORDS]
    # Translation keeps lines and the order of words in them.
    by_line = {}
    for word in english_words:
        by_line.setdefault(word[0], []).append(word)
    pairs, unpaired = [], []
    for word in native_words:
        candidates = by_line.get(word[0], [])
        if candidates and candidates[0][2] == coloured[word[2]]:
            pairs.append((word, candidates.pop(0)))
        else:
            unpaired.append(word)
    check(f"{lang}/{example}: every native keyword has its English word in the translation",
          [f"line {w[0]}: {w[2]}" for w in unpaired])
    samples = list({WORDS[v][0]: k for k, v in coloured.items() if not k.startswith("#")}.values())
    decoy_lines = []
    for key in samples:
        decoy_lines += [f"// {key}", f"/* {key} */", f'const char *s = "{key}";', f"int {key}z, z{key}, {key}_z, {key}9;"]
    decoys = os.path.join(work, f"decoys.{lang}{extension}")
    with open(decoys, "w", encoding="utf-8") as file:
        file.write("\n".join(decoy_lines) + "\n")
    decoy_positions = []
    for line_no, line in enumerate(decoy_lines, 1):
        for key in samples:
            start = line.find(key)
            if start >= 0:
                decoy_positions.append((line_no, len(line[:start].encode()) + 1, line))
                break
    for filetype in ("c", "cpp"):
        ours = groups(native, f"{filetype}.xlatsrc-{lang}", [(n[0], n[1]) for n, _ in pairs], runtime)
        theirs = groups(english, filetype, [(e[0], e[1]) for _, e in pairs], runtime)
        check(f"{lang}/{example} as {filetype}: native words are in their English words' groups",
              [f"line {n[0]}: {n[2]} is {o or 'none'}, {e[2]} is {t or 'none'}"
               for (n, e), o, t in zip(pairs, ours, theirs) if o != t])
        found = groups(decoys, f"{filetype}.xlatsrc-{lang}", [(p[0], p[1]) for p in decoy_positions], runtime)
        allowed = {"cComment", "cCommentL", "cString", "cCppString", "cppString", ""}
        check(f"{lang}/{example} as {filetype}: comments, strings and longer identifiers are left alone",
              [f"{line!r}: {got}" for (_, _, line), got in zip(decoy_positions, found) if got not in allowed])
    # The file name alone picks the pack.
    detected = groups(native, None, [(pairs[0][0][0], pairs[0][0][1])], runtime) if pairs else []
    check(f"{lang}/{example}: NAME.{lang}{extension} is opened with the pack's syntax",
          [] if pairs and detected and detected[0] else ["no native keyword coloured without setting the file type"])


def main():
    runtime = os.path.join(generated, "vim")
    work = tempfile.mkdtemp(prefix="xlatsrc-vim-")
    try:
        check_table(work, runtime)
        examples = os.path.join(source_dir, "examples")
        for lang in sorted(os.listdir(examples)):
            if not os.path.exists(os.path.join(source_dir, "definitions", f"{lang}.def")):
                continue
            for example in sorted(os.listdir(os.path.join(examples, lang))):
                if example.endswith((".c", ".cpp")):
                    check_example(work, runtime, lang, example)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
