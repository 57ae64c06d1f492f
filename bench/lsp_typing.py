#!/usr/bin/env python3
"""The language server's cost of one keystroke in a large native document.

    bench/lsp_typing.py [--lines N ...] [--keys N] [--server PATH]

Starts xlatsrc-lsp without clangd (so that only its own work is timed: the
edit applied to the native text, the whole text translated again, the word
trace and the position map rebuilt), opens a Russian document of N lines
(default 1,000 and 10,000) in a fresh temporary directory beside ru.def,
types --keys characters (default 100) one incremental change each, then asks
for a completion, and prints the time per keystroke up to its answer.
"""
import argparse
import pathlib
import shutil
import tempfile
import time

from lsp_endpoint import endpoint

ROOT = pathlib.Path(__file__).resolve().parent.parent


def per_keystroke(server, lines, keys):
    with tempfile.TemporaryDirectory() as name:
        work = pathlib.Path(name)
        shutil.copy(ROOT / "definitions" / "ru.def", work / "ru.def")
        editor = endpoint([server, "--clangd", str(work / "no-clangd")], work)
        editor.send({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}})
        editor.wait(lambda m: m.get("id") == 1)
        uri = (work / "big.ru.c").as_uri()
        text = "цел главная(пусто) {\n" + "    цел счёт = печатьф(\"%d\", 1);\n" * lines + "}\n"
        editor.send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                     "params": {"textDocument": {"uri": uri, "languageId": "c", "version": 1, "text": text}}})
        line = lines // 2
        start = time.perf_counter()
        for key in range(keys):
            at = {"line": line, "character": 4 + key}
            editor.send({"jsonrpc": "2.0", "method": "textDocument/didChange",
                         "params": {"textDocument": {"uri": uri, "version": key + 2},
                                    "contentChanges": [{"range": {"start": at, "end": at}, "text": "х"}]}})
        editor.send({"jsonrpc": "2.0", "id": 2, "method": "textDocument/completion",
                     "params": {"textDocument": {"uri": uri}, "position": {"line": line, "character": 4 + keys}}})
        editor.wait(lambda m: m.get("id") == 2)
        elapsed = time.perf_counter() - start
        editor.send({"jsonrpc": "2.0", "id": 3, "method": "shutdown"})
        editor.wait(lambda m: m.get("id") == 3)
        editor.send({"jsonrpc": "2.0", "method": "exit"})
        editor.process.wait(30)
        return len(text.encode()), elapsed / keys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, nargs="+", default=[1000, 10000])
    parser.add_argument("--keys", type=int, default=100)
    parser.add_argument("--server", default=str(ROOT / "build/default/src/lsp/xlatsrc-lsp"))
    args = parser.parse_args()
    for lines in args.lines:
        size, seconds = per_keystroke(args.server, lines, args.keys)
        print(f"{lines} lines ({size} bytes): {seconds * 1000:.2f} ms a keystroke")


if __name__ == "__main__":
    main()
