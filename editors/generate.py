#!/usr/bin/env python3
"""Writes editor support for language packs: for each pack, a VS Code
extension (a C and a C++ language for the pack's files, grammars that colour
the native words as VS Code colours their English words, and a client that
starts xlatsrc-lsp) and a Vim syntax file that colours them the same way on
top of Vim's own C and C++ syntax; and one Vim file-type rule for them all.

Usage: generate.py [--version X.Y.Z] [--client] OUTPUT_DIR PACK.def...

Under OUTPUT_DIR:
  vscode/xlatsrc-LANG/package.json, README.md, language-configuration.json,
    syntaxes/xlatsrc-LANG.{c,cpp}.tmLanguage.json; with --client, the
    package.json runs dist/extension.js, the client, which the build bundles
  vim/syntax/xlatsrc-LANG.vim, vim/ftdetect/xlatsrc.vim
LANG is the pack's file name without .def. Only word rules whose value is an
English word of english_words.py are coloured; a teacher's own additions to a
pack stay plain.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from english_words import SCOPES, WORDS  # noqa: E402

# Letters, marks, digits and the underscore go on an identifier, so a native
# word inside a longer identifier is not coloured.
IDENTIFIER_PART = r"[\p{L}\p{M}\p{N}_]"
# A call or definition of a function whose name is not all ASCII. The C and
# C++ grammars find function names with ASCII patterns and lose the rest of
# such a line (its parameters' types among it); taking the name here first
# gives it the scope they give an ASCII one.
NATIVE_FUNCTION = (rf"(?={IDENTIFIER_PART}*[^\x00-\x7F])"
                   rf"[\p{{L}}_]{IDENTIFIER_PART}*(?=\s*\()")
C_EXTENSIONS = ["c"]
CPP_EXTENSIONS = ["cpp", "cc", "cxx", "hpp", "hh", "hxx"]


class PackError(Exception):
    pass


def decode(data):
    """The text of a definition file, in any of the encodings the translator reads."""
    for mark, codec in ((b"\xef\xbb\xbf", "utf-8"), (b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")):
        if data.startswith(mark):
            return data[len(mark):].decode(codec)
    return data.decode("utf-8")


def split_lines(text):
    lines, start, i = [], 0, 0
    while i < len(text):
        if text[i] in "\r\n":
            lines.append(text[start:i])
            i += 2 if text.startswith("\r\n", i) else 1
            start = i
        else:
            i += 1
    if start < len(text):
        lines.append(text[start:])
    return lines


def read_pack(path):
    """The pack's title (line 1) and its word rules, first rule of a key only."""
    try:
        with open(path, "rb") as file:
            lines = split_lines(decode(file.read()))
    except (OSError, UnicodeDecodeError) as error:
        raise PackError(f"{path}: {error}") from None
    title = lines[0] if lines else ""
    rules, i = {}, 2
    while i < len(lines):
        if not lines[i]:
            i += 1
            continue
        if i + 1 >= len(lines) or not lines[i + 1]:
            raise PackError(f"{path}:{i + 1}: a key without its value")
        key, value = lines[i], lines[i + 1]
        if len(key.encode("utf-16-le")) > 2:
            rules.setdefault(key, value)
        i += 2
    return title, rules


def language_name(title, lang):
    """"Russian" from "xlatsrc definitions: Russian"."""
    return title.split(":", 1)[1].strip() if ":" in title else lang


def oniguruma_escape(text):
    return "".join("\\" + c if c in "\\^$.|?*+()[]{}#-" else c for c in text)


def vim_escape(text):
    return "".join("\\" + c if c in "\\^$.*~[]/\"" else c for c in text)


def coloured_words(rules):
    """(native key, English word) for every rule whose value editors colour."""
    return [(key, value) for key, value in rules.items() if value in WORDS]


def word_pattern(regex, scope):
    """A pattern that gives `scope` to a word matched by `regex`. It takes the
    blanks in front of the word too: the C and C++ grammars' rules for calls
    and declarations begin there, and a rule that begins further left wins."""
    return {"match": rf"(\s*+)(?<!{IDENTIFIER_PART})({regex})", "captures": {"2": {"name": scope}}}


def language_id(lang, suffix):
    """The VS Code language of a pack's C or C++ files: c.xlatsrc-LANG, named as
    Vim's file types are, so that the server hands clangd the part before the dot."""
    return f"{suffix}.xlatsrc-{lang}"


def scope_name(lang, suffix):
    """The root scope of a pack's language: below source.SUFFIX, so that themes
    and C tools that select source.c or source.cpp take it as theirs."""
    return f"source.{suffix}.xlatsrc-{lang}"


def textmate_grammar(lang, language, suffix, words):
    """The grammar of the pack's C or C++ language: VS Code's own C or C++ grammar,
    with an injection that colours the native words wherever that grammar is
    not in a comment or a string."""
    by_scope = {}
    directives = []
    for key, english in words:
        kind = WORDS[english][0]
        if english.startswith("#") and key.startswith("#"):
            directives.append((key[1:], f"{SCOPES[kind]}.{english[1:]}.{suffix}"))
        else:
            word = english.lstrip("#")
            by_scope.setdefault(f"{SCOPES[kind]}.{word}.{suffix}", []).append(key)
    patterns = []
    for name, scope in sorted(directives, key=lambda d: -len(d[0])):
        patterns.append({
            "match": rf"^(\s*)(#)({oniguruma_escape(name)})(?!{IDENTIFIER_PART})",
            "captures": {"2": {"name": f"punctuation.definition.directive.{suffix}"},
                         "3": {"name": scope}},
        })
    for scope, keys in sorted(by_scope.items()):
        alternatives = "|".join(oniguruma_escape(k) for k in sorted(keys, key=lambda k: (-len(k), k)))
        patterns.append(word_pattern(rf"(?:{alternatives})(?!{IDENTIFIER_PART})", scope))
    patterns.append(word_pattern(NATIVE_FUNCTION, f"entity.name.function.{suffix}"))
    return {
        "comment": f"Generated by editors/generate.py from {lang}.def; do not edit.",
        "name": f"{'C' if suffix == 'c' else 'C++'} ({language}, xlatsrc)",
        "scopeName": scope_name(lang, suffix),
        "patterns": [{"include": f"source.{suffix}"}],
        "injections": {f"L:{scope_name(lang, suffix)} -comment -string": {"patterns": patterns}},
    }


def file_extensions(lang, suffix):
    """The names of the pack's files in VS Code: NAME.LANG.c is C, the rest C++
    (NAME.LANG.h too, as VS Code takes .h files)."""
    return [f".{lang}.{e}" for e in (C_EXTENSIONS if suffix == "c" else CPP_EXTENSIONS + ["h"])]


# Comments, brackets and auto-closing as in VS Code's C and C++.
LANGUAGE_CONFIGURATION = {
    "comments": {"lineComment": "//", "blockComment": ["/*", "*/"]},
    "brackets": [["{", "}"], ["[", "]"], ["(", ")"]],
    "autoClosingPairs": [
        {"open": "[", "close": "]"}, {"open": "{", "close": "}"}, {"open": "(", "close": ")"},
        {"open": "'", "close": "'", "notIn": ["string", "comment"]},
        {"open": "\"", "close": "\"", "notIn": ["string"]},
        {"open": "/*", "close": " */", "notIn": ["string"]},
    ],
    "surroundingPairs": [["{", "}"], ["[", "]"], ["(", ")"], ["\"", "\""], ["'", "'"], ["<", ">"]],
    "folding": {"markers": {"start": "^\\s*#pragma\\s+region\\b", "end": "^\\s*#pragma\\s+endregion\\b"}},
}

# The settings of the client (editors/vscode/extension.js), the same in every
# pack's extension: VS Code keeps the first extension's and uses them for all.
SETTINGS = {
    "xlatsrc.lsp.path": {
        "type": "string",
        "default": "",
        "scope": "machine-overridable",
        "markdownDescription": "The `xlatsrc-lsp` program: empty for the one on `PATH`; a relative path is "
                               "taken from the first workspace folder.",
    },
    "xlatsrc.definition": {
        "type": "string",
        "default": "",
        "scope": "machine-overridable",
        "markdownDescription": "A definition file for every native document, instead of the pack that its "
                               "name gives (`NAME.LANG.c` is translated with `LANG.def`); a relative path is "
                               "taken from the first workspace folder.",
    },
    "xlatsrc.clangd.path": {
        "type": "string",
        "default": "",
        "scope": "machine-overridable",
        "markdownDescription": "The clangd that `xlatsrc-lsp` starts: empty for `clangd`, `clangd-19` or "
                               "`clangd-14` on `PATH`.",
    },
}


def vscode_manifest(lang, language, version, client):
    """The extension's package.json; with `client`, it runs dist/extension.js
    (bundled by the build) for its languages and declares the client's settings."""
    languages = [{
        "id": language_id(lang, suffix),
        "aliases": [f"{'C' if suffix == 'c' else 'C++'} ({language})"],
        "extensions": file_extensions(lang, suffix),
        "configuration": "./language-configuration.json",
    } for suffix in ("c", "cpp")]
    grammars = [{
        "language": language_id(lang, suffix),
        "scopeName": scope_name(lang, suffix),
        "path": f"./syntaxes/xlatsrc-{lang}.{suffix}.tmLanguage.json",
    } for suffix in ("c", "cpp")]
    manifest = {
        "name": f"xlatsrc-{lang}",
        "displayName": f"xlatsrc: {language}",
        "description": f"C and C++ in the {language} words of xlatsrc's {lang}.def: the native words "
                       "coloured as the English words they stand for"
                       + (", and diagnostics, completion and navigation from xlatsrc-lsp." if client else "."),
        "publisher": "xlatsrc",
        "version": version,
        "license": "SEE LICENSE IN README.md",
        "engines": {"vscode": "^1.91.0"},
        "categories": ["Programming Languages", "Linters"],
        "files": ["README.md", "language-configuration.json", "syntaxes/*.json"],
        "contributes": {"languages": languages, "grammars": grammars},
    }
    if client:
        manifest["main"] = "./dist/extension.js"
        manifest["activationEvents"] = [f"onLanguage:{language['id']}" for language in languages]
        manifest["files"].append("dist/extension.js")
        manifest["contributes"]["configuration"] = {"title": "xlatsrc", "properties": SETTINGS}
    return manifest


def vscode_readme(lang, language, client):
    text = (f"# xlatsrc: {language}\n\n"
            f"C and C++ files named `NAME.{lang}.c`, `NAME.{lang}.cpp`, `NAME.{lang}.h`, … are\n"
            f"C ({language}) and C++ ({language}) here, not C and C++, so other C extensions\n"
            f"leave them alone. The native words of xlatsrc's `{lang}.def` are coloured as\n"
            "the English keywords, types, directives, constants and library names they\n"
            "stand for; comments and string literals are left alone.\n\n")
    if client:
        text += ("Diagnostics, completion, hover and navigation in the native words come from\n"
                 "`xlatsrc-lsp`, which comes with xlatsrc and needs clangd. The extension finds\n"
                 "it on `PATH` or through the setting `xlatsrc.lsp.path`; without it, the words\n"
                 "are still coloured and one message says how to get it. The setting\n"
                 "`xlatsrc.definition` names another definition file.\n\n")
    return text + "Generated from the pack; distributed with xlatsrc under its licence.\n"


def vim_items(words, column):
    """The Vim syntax commands that give each native word its English word's group."""
    keywords = {}
    regions = {}
    for key, english in words:
        group = WORDS[english][column]
        if not group:
            continue
        if english.startswith("#") and key.startswith("#"):
            regions.setdefault(group, []).append(key[1:])
        elif english != "defined":  # inside a directive, its region colours it
            keywords.setdefault(group, []).append(key)
    lines = []
    for group, keys in sorted(keywords.items()):
        lines.append(f"  syn keyword {group} {' '.join(sorted(keys))}")
    for group, names in sorted(regions.items()):
        names = "\\|".join(vim_escape(n) for n in sorted(names, key=lambda n: (-len(n), n)))
        start = f"^\\s*\\zs#\\%({names}\\)\\>"
        if group == "cInclude":
            lines.append(f'  syn match cInclude display "{start}\\s*["<]" contains=cIncluded')
        elif group == "cPreConditMatch":
            lines.append(f'  syn match cPreConditMatch display "{start}"')
        elif group == "cPreCondit":
            lines.append(f'  syn region cPreCondit start="{start}" skip="\\\\$" end="$" keepend '
                         "contains=cComment,cCommentL,cCppString,cCharacter,cCppParen,cParenError,"
                         "cNumbers,cCommentError,cSpaceError")
        else:
            lines.append(f'  syn region {group} start="{start}" skip="\\\\$" end="$" keepend '
                         "contains=ALLBUT,@cPreProcGroup,@Spell")
    return lines


def vim_syntax(lang, language, words):
    return "\n".join([
        f'" Vim syntax file: the {language} keywords of xlatsrc ({lang}.def), on top of',
        '" Vim\'s own C or C++ syntax, each native word in the group of its English word.',
        f'" Generated by editors/generate.py from {lang}.def; do not edit.',
        f'" Used through the file type c.xlatsrc-{lang} or cpp.xlatsrc-{lang} (ftdetect/xlatsrc.vim).',
        "",
        "if &filetype =~# '^cpp\\>'",
        *vim_items(words, 2),
        "else",
        *vim_items(words, 1),
        "endif",
        "",
    ])


def vim_ftdetect(langs):
    lines = [
        '" Vim file types for sources written with xlatsrc\'s packs: NAME.LANG.c is C with',
        '" the LANG pack\'s keywords, NAME.LANG.cpp (.cc, .cxx, .hpp, .hh, .hxx) C++, and',
        '" NAME.LANG.h either, as Vim decides for .h files (g:c_syntax_for_h).',
        '" Generated by editors/generate.py; do not edit.',
        "",
    ]
    for lang in langs:
        c = ",".join(f"*.{lang}.{e}" for e in C_EXTENSIONS)
        cpp = ",".join(f"*.{lang}.{e}" for e in CPP_EXTENSIONS)
        lines += [
            f"au BufNewFile,BufRead {c} setlocal filetype=c.xlatsrc-{lang}",
            f"au BufNewFile,BufRead {cpp} setlocal filetype=cpp.xlatsrc-{lang}",
            f"au BufNewFile,BufRead *.{lang}.h exe 'setlocal filetype='"
            f" . (exists('g:c_syntax_for_h') ? 'c' : 'cpp') . '.xlatsrc-{lang}'",
        ]
    return "\n".join(lines) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


def write_json(path, data):
    write(path, json.dumps(data, ensure_ascii=False, indent=2) + "\n")


def main(argv):
    version, client = "1.0.0", False
    while len(argv) > 1 and argv[1] in ("--version", "--client"):
        if argv[1] == "--client":
            client, argv = True, argv[:1] + argv[2:]
        elif len(argv) > 2:
            version, argv = argv[2], argv[:1] + argv[3:]
        else:
            break
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out, packs = argv[1], argv[2:]
    langs = []
    try:
        for pack in packs:
            lang = os.path.basename(pack).removesuffix(".def")
            title, rules = read_pack(pack)
            language = language_name(title, lang)
            words = coloured_words(rules)
            extension = os.path.join(out, "vscode", f"xlatsrc-{lang}")
            write_json(os.path.join(extension, "package.json"), vscode_manifest(lang, language, version, client))
            write(os.path.join(extension, "README.md"), vscode_readme(lang, language, client))
            write_json(os.path.join(extension, "language-configuration.json"), LANGUAGE_CONFIGURATION)
            for suffix in ("c", "cpp"):
                write_json(os.path.join(extension, "syntaxes", f"xlatsrc-{lang}.{suffix}.tmLanguage.json"),
                           textmate_grammar(lang, language, suffix, words))
            write(os.path.join(out, "vim", "syntax", f"xlatsrc-{lang}.vim"), vim_syntax(lang, language, words))
            langs.append(lang)
    except PackError as error:
        print(f"generate.py: {error}", file=sys.stderr)
        return 1
    write(os.path.join(out, "vim", "ftdetect", "xlatsrc.vim"), vim_ftdetect(langs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
