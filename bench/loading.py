#!/usr/bin/env python3
"""Loading time of large rule sets: keys that share their first letters and
their length against random keys of the same size.

    bench/loading.py [--keys N] [--words N] [--runs N] [--xlatsrc PATH]

Makes two definition files of N word rules (default 400,000), each key eight
Cyrillic letters (16 bytes of UTF-8): in one the keys share their first four
letters (8 bytes) and differ in the last four, in the other all eight are
random. Each is timed translating a one-word input (the load alone) and an
input of --words words (default 200,000) drawn from its keys. The best of
--runs runs (default 5) is printed with the ratio shared / random, which
should stay near 1: the word index hashes whole keys.
"""
import argparse
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
LETTERS = [chr(c) for c in range(0x0430, 0x0450)]  # а..я: 32 letters


def shared_prefix_keys(count):
    # Four fixed letters, then a number in base 32 spelled with four letters.
    keys = []
    for i in range(count):
        suffix = "".join(LETTERS[(i >> (5 * d)) & 31] for d in range(4))
        keys.append("ключ" + suffix)
    return keys


def random_keys(count, rng):
    keys = set()
    while len(keys) < count:
        keys.add("".join(rng.choice(LETTERS) for _ in range(8)))
    return sorted(keys, key=lambda _: rng.random())


def write_definition(path, keys):
    lines = ["xlatsrc definitions: loading benchmark", ""]
    for i, key in enumerate(keys):
        lines += [key, f"w{i}"]
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def write_input(path, keys, words, rng):
    chosen = [rng.choice(keys) for _ in range(words)]
    lines = [" ".join(chosen[i:i + 10]) + ";" for i in range(0, len(chosen), 10)]
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def best_time(xlatsrc, source, definition, output, runs):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    best = None
    for _ in range(runs):
        output.unlink(missing_ok=True)
        start = time.perf_counter()
        subprocess.run([xlatsrc, str(source), str(output), str(definition)], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--keys", type=int, default=400_000)
    parser.add_argument("--words", type=int, default=200_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--xlatsrc", default=str(ROOT / "build/default/src/driver/xlatsrc"))
    args = parser.parse_args()
    rng = random.Random(24)
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        one_word = work / "one.c"
        one_word.write_text("x;\n", encoding="utf-8")
        results = {}
        for kind, keys in (("shared prefix", shared_prefix_keys(args.keys)),
                           ("random", random_keys(args.keys, rng))):
            definition = work / "rules.def"
            source = work / "words.c"
            write_definition(definition, keys)
            write_input(source, keys, args.words, rng)
            results[kind] = (best_time(args.xlatsrc, one_word, definition, work / "out1.c", args.runs),
                             best_time(args.xlatsrc, source, definition, work / "out2.c", args.runs))
        print(f"{args.keys} keys of 16 bytes, input of {args.words} words, best of {args.runs} runs")
        print("| keys | load (s) | translate (s) |")
        print("|---|---:|---:|")
        for kind, (load, translate) in results.items():
            print(f"| {kind} | {load:.3f} | {translate:.3f} |")
        shared, plain = results["shared prefix"], results["random"]
        print(f"| ratio | {shared[0] / plain[0]:.2f} | {shared[1] / plain[1]:.2f} |")


if __name__ == "__main__":
    sys.exit(main())
