#!/usr/bin/env python3
"""xlatsrc-lsp with clangd against clangd alone on the English translation.

    bench/lsp.py [--lines N] [--edits N] [--completions N] [--rounds N]
                 [--clangd NAME] [--record LABEL] [--smoke]

Writes a Russian document of --lines lines (default 2,000) and its English
translation (by xlatsrc, with ru.def) into a fresh temporary directory, then
runs the same session twice: through xlatsrc-lsp on the native document, and
straight to clangd on the translation. Each session opens the document, waits
for its diagnostics, makes --edits edits (default 40; a digit typed into a
number, then taken away again, in the middle of the document), each one
waited for until the diagnostics of its version come, then asks for
--completions completions (default 40) of a prefix that reads the same in
both. The two sessions alternate for --rounds rounds (default 5). It prints
the medians per edit-to-diagnostics and per completion (the median of each
side's rounds) with their ratio (the aim is at most 1.1) and the range of
the rounds' ratios, and the peak resident memory of xlatsrc-lsp, of its
clangd and of clangd alone. --record LABEL also writes the
table to bench/results/DATE-LABEL.md. --smoke: 200 lines, 3 edits, 3
completions, one round, to check that it runs.
"""
import argparse
import datetime
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import tempfile
import time

from lsp_endpoint import endpoint

ROOT = pathlib.Path(__file__).resolve().parent.parent
CLANGD_OPTIONS = ["--background-index=false", "--log=error"]  # as xlatsrc-lsp starts it


def native_document(lines):
    out = ["#включить <stdio.h>", ""]
    k = 0
    while len(out) < lines - 8:
        out += [f"цел функция_{k}(цел число) {{",
                f"    цел total_{k} = число + {k};",
                f"    если (total_{k} > 10) {{",
                f"        печатьф(\"%d\\n\", total_{k});",
                "    }",
                f"    вернуть total_{k};",
                "}",
                ""]
        k += 1
    return "\n".join(out) + "\n", k


def peak_kib(pid):
    try:
        for line in open(f"/proc/{pid}/status"):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def session(command, work, uri, text, edit_line, number_at, complete_at, edits, completions):
    server = endpoint(command, work)
    server.send({"id": 1, "method": "initialize",
                 "params": {"processId": None, "rootUri": work.as_uri(),
                            "capabilities": {"general": {"positionEncodings": ["utf-8"]}, "offsetEncoding": ["utf-8"]}}})
    server.wait(lambda m: m.get("id") == 1)
    server.send({"method": "initialized", "params": {}})
    server.send({"method": "textDocument/didOpen",
                 "params": {"textDocument": {"uri": uri, "languageId": "c", "version": 1, "text": text}}})

    def diagnostics_of(version):
        server.wait(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                    and m["params"].get("version") == version)

    diagnostics_of(1)
    edit_times = []
    for version in range(2, edits + 2):
        at = {"line": edit_line, "character": number_at}
        change = ({"range": {"start": at, "end": at}, "text": "7"} if version % 2 == 0 else
                  {"range": {"start": at, "end": {"line": edit_line, "character": number_at + 1}}, "text": ""})
        start = time.perf_counter()
        server.send({"method": "textDocument/didChange",
                     "params": {"textDocument": {"uri": uri, "version": version}, "contentChanges": [change]}})
        diagnostics_of(version)
        edit_times.append(time.perf_counter() - start)
    completion_times = []
    for request in range(completions):
        start = time.perf_counter()
        server.send({"id": 100 + request, "method": "textDocument/completion",
                     "params": {"textDocument": {"uri": uri},
                                "position": {"line": complete_at[0], "character": complete_at[1]}}})
        reply = server.wait(lambda m: m.get("id") == 100 + request)
        completion_times.append(time.perf_counter() - start)
        items = reply.get("result") or {}
        items = items.get("items", []) if isinstance(items, dict) else items
        if not any(item.get("label", "").strip().startswith("total_") for item in items):
            raise SystemExit(f"{command[0]}: no completion of total_: {json.dumps(reply)[:300]}")
    own = peak_kib(server.process.pid)
    child = 0
    try:
        child = int(open(f"/proc/{server.process.pid}/task/{server.process.pid}/children").read().split()[0])
    except (OSError, IndexError, ValueError):
        pass
    memory = (own, peak_kib(child) if child else 0)
    server.send({"id": 2, "method": "shutdown", "params": None})
    server.wait(lambda m: m.get("id") == 2)
    server.send({"method": "exit", "params": None})
    server.process.wait(30)
    return statistics.median(edit_times), statistics.median(completion_times), memory


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, default=2000)
    parser.add_argument("--edits", type=int, default=40)
    parser.add_argument("--completions", type=int, default=40)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--clangd", default="clangd-19")
    parser.add_argument("--build", default=str(ROOT / "build/default"))
    parser.add_argument("--record")
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        args.lines, args.edits, args.completions, args.rounds = 200, 3, 3, 1
    clangd = shutil.which(args.clangd)
    if clangd is None:
        raise SystemExit(f"{args.clangd} is not on PATH")
    build = pathlib.Path(args.build)
    with tempfile.TemporaryDirectory() as name:
        work = pathlib.Path(name)
        native_dir, english_dir = work / "native", work / "english"
        native_dir.mkdir()
        english_dir.mkdir()
        text, functions = native_document(args.lines)
        (native_dir / "big.ru.c").write_text(text, encoding="utf-8")
        shutil.copy(build / "src/lsp/xlatsrc-lsp", native_dir / "xlatsrc-lsp")
        shutil.copy(ROOT / "definitions/ru.def", native_dir / "ru.def")
        subprocess.run([build / "src/driver/xlatsrc", native_dir / "big.ru.c", english_dir / "big.c",
                        ROOT / "definitions/ru.def"], check=True, env={"LC_ALL": "C.UTF-8"},
                       stdout=subprocess.DEVNULL)
        translation = (english_dir / "big.c").read_text(encoding="utf-8")
        # The middle function's "+ K" and the "total_" of its return, which read the same in both texts.
        middle = functions // 2
        places = {}
        for side, body in (("native", text), ("english", translation)):
            lines = body.split("\n")
            edit_line = next(i for i, line in enumerate(lines) if f"total_{middle} = " in line)
            number_at = len(lines[edit_line].encode()) - 1 - len(str(middle))
            return_line = edit_line + 4
            complete_at = (return_line, len(lines[return_line].encode()) - 1 - len(str(middle)))
            places[side] = (edit_line, number_at, complete_at)
        # The two sessions alternate, round by round, so that the machine's load falls on both alike.
        rounds = {"native": [], "english": []}
        for _ in range(args.rounds):
            rounds["native"].append(session([str(native_dir / "xlatsrc-lsp"), "--clangd", clangd], native_dir,
                                            (native_dir / "big.ru.c").as_uri(), text, *places["native"],
                                            args.edits, args.completions))
            rounds["english"].append(session([clangd] + CLANGD_OPTIONS, english_dir, (english_dir / "big.c").as_uri(),
                                             translation, *places["english"], args.edits, args.completions))
    median_of = lambda side, i: statistics.median(r[i] for r in rounds[side])
    measured = {side: (median_of(side, 0), median_of(side, 1),
                       (max(r[2][0] for r in rounds[side]), max(r[2][1] for r in rounds[side])))
                for side in rounds}
    ratio_range = lambda i: (min(n[i] / e[i] for n, e in zip(rounds["native"], rounds["english"])),
                             max(n[i] / e[i] for n, e in zip(rounds["native"], rounds["english"])))
    native, english = measured["native"], measured["english"]
    version = subprocess.run([clangd, "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    rows = [
        "| measure | xlatsrc-lsp + clangd | clangd alone | ratio | rounds' ratios | aim |",
        "|---|---|---|---|---|---|",
        f"| edit to diagnostics ({args.edits} a round) | {native[0] * 1000:.1f} ms | {english[0] * 1000:.1f} ms "
        f"| {native[0] / english[0]:.2f} × | {ratio_range(0)[0]:.2f} – {ratio_range(0)[1]:.2f} | ≤ 1.1 × |",
        f"| completion ({args.completions} a round) | {native[1] * 1000:.1f} ms | {english[1] * 1000:.1f} ms "
        f"| {native[1] / english[1]:.2f} × | {ratio_range(1)[0]:.2f} – {ratio_range(1)[1]:.2f} | ≤ 1.1 × |",
        f"| peak memory | {native[2][0]:,} KB + clangd {native[2][1]:,} KB | {english[2][0]:,} KB "
        f"| {(native[2][0] + native[2][1]) / english[2][0]:.2f} × | | |",
    ]
    header = (f"{args.rounds} rounds, medians of each side's rounds' medians; {args.lines} lines ({len(text.encode()):,} bytes native, {len(translation.encode()):,} English), "
              f"{version}; load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    print(header)
    print("\n".join(rows))
    if args.record:
        day = datetime.date.today().isoformat()
        commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True).stdout.strip()
        path = ROOT / "bench/results" / f"{day}-{args.record}.md"
        path.write_text(f"# xlatsrc-lsp against clangd alone\n\n### {args.record}: {day}, commit {commit}\n\n"
                        f"{header}.\n\n" + "\n".join(rows) + "\n", encoding="utf-8")
        print(f"written to {path.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
