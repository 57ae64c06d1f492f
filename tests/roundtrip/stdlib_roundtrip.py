#!/usr/bin/env python3
"""Turns the C++ standard library headers on this machine native with a
reverse pack, translates them back, and checks both: the native copy must
hold no code word that the reverse pack names (a word the scanner took for
part of a comment or literal would stay English there, and the round trip
alone would not see it, the same misreading undoing itself), and the headers
must come back as they were.

usage: stdlib_roundtrip.py XLATSRC REVERSE_PACK FORWARD_PACK [HEADER_DIR]
Exit status 0: all well; 1: a fault; 77: no headers on this machine."""
import os
import re
import subprocess
import sys
import tempfile


def read_rules(path):
    """The word rules of a definition file: pairs of lines after line 2, up
    to the blank line that ends them."""
    lines = open(path, encoding="utf-8-sig").read().split("\n")[2:]
    rules = {}
    for i in range(0, len(lines) - 1, 2):
        if lines[i] == "":
            break
        rules.setdefault(lines[i], lines[i + 1])
    return rules


# A word, as the scanner takes it: a letter, then letters and digits (an
# underscore is neither, and ends a word).
WORD = re.compile(r"[A-Za-z][A-Za-z0-9]*")
NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|'[A-Za-z0-9_]|[A-Za-z0-9_.])*")
RAW = re.compile(r'(?:u8|u|U|L)?R"([^ ()\\\t\n]{0,16})\(')


DIRECTIVE = re.compile(r"[^\W\d_][^\W_]*")


def code_words(text, prose_directives):
    """(line, word) for each word of source text in `text`, read as a
    compiler reads it, and (line, '#word') for each directive name."""
    i, n, line = 0, len(text), 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            at_line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if text.startswith("//", i):
            while i < n and not (text[i] == "\n" and text[i - 1] != "\\" and text[i - 2 : i] != "\\\r"):
                if text[i] == "\n":
                    line += 1
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        m = RAW.match(text, i)
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            line += text.count("\n", i, end)
            i = end
            at_line_start = False
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            line += text.count("\n", i, min(j + 1, n))
            i = j + 1
            at_line_start = False
            continue
        m = NUMBER.match(text, i)
        if m:
            i = m.end()
            at_line_start = False
            continue
        if c == "#" and at_line_start:
            j = i + 1
            while j < n and text[j] in " \t":
                j += 1
            m = DIRECTIVE.match(text, j)
            if m:
                yield line, "#" + m.group(0)
                i = m.end()
                if "#" + m.group(0) in prose_directives:
                    while i < n and not (text[i] == "\n" and text[i - 1] != "\\"):
                        i += 1
                at_line_start = False
                continue
        m = WORD.match(text, i)
        if m:
            yield line, m.group(0)
            i = m.end()
        else:
            i += 1
        at_line_start = False


def run(xlatsrc, source, target, pack):
    env = {"LC_ALL": "C.UTF-8", "XLATSRC_QUIET": "1", "PATH": os.environ.get("PATH", "")}
    result = subprocess.run([xlatsrc, source, target, pack], env=env, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{source}: {result.stderr.decode(errors='replace')}")


def main():
    xlatsrc, reverse, forward = sys.argv[1:4]
    header_dir = sys.argv[4] if len(sys.argv) > 4 else None
    if header_dir is None:
        base = "/usr/include/c++"
        versions = sorted(os.listdir(base)) if os.path.isdir(base) else []
        if not versions:
            print("no C++ standard library headers on this machine: nothing checked")
            return 77
        header_dir = os.path.join(base, versions[-1])
    rules = read_rules(reverse)
    english = set(rules)
    prose_directives = {"#error", "#warning"} | {rules[key] for key in ("#error", "#warning") if key in rules}
    faults = 0
    checked = 0
    with tempfile.TemporaryDirectory() as scratch:
        for root, _, files in os.walk(header_dir):
            for name in sorted(files):
                path = os.path.join(root, name)
                if os.path.islink(path) or not os.path.isfile(path):
                    continue
                original = open(path, "rb").read()
                try:
                    original.decode("utf-8")
                except UnicodeDecodeError:
                    continue
                native, back = os.path.join(scratch, "native"), os.path.join(scratch, "back")
                for stale in (native, back):
                    if os.path.exists(stale):
                        os.remove(stale)
                run(xlatsrc, path, native, reverse)
                run(xlatsrc, native, back, forward)
                checked += 1
                text = open(native, encoding="utf-8").read()
                left = [(line, word) for line, word in code_words(text, prose_directives) if word in english]
                if left:
                    faults += 1
                    shown = ", ".join(f"{line}: {word}" for line, word in left[:5])
                    print(f"{path}: code words left untranslated in the native copy: {shown}")
                # Each run writes one space after the text.
                if open(back, "rb").read() != original + b"  ":
                    faults += 1
                    print(f"{path}: does not come back as it was")
    print(f"{checked} headers of {header_dir}, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
