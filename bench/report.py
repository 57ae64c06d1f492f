#!/usr/bin/env python3
"""Turns the measurements of bench/run.sh into a Markdown report: the targets
with their ratios, each met or not met, then every median.

Usage: report.py RESULTS_DIR [--label LABEL]              prints the report
       report.py RESULTS_DIR --label LABEL --readme FILE  puts it into FILE,
                                                          replacing LABEL's table
"""
import argparse
import json
import os
import statistics
import sys

CASES = [
    ("utf8-utf8", "UTF-8 → UTF-8"),
    ("utf8-cp1251", "UTF-8 → CP1251"),
    ("cp1251-cp1251", "CP1251 → CP1251"),
]
RUSSIAN = "xlatsrc, Russian rules"
LARGE = "xlatsrc, 10,000 + 1,000 rules"
MEMORY_LIMIT_KB = 1024


def read_meta(results):
    meta = {}
    with open(os.path.join(results, "meta.txt"), encoding="utf-8") as lines:
        for line in lines:
            key, _, value = line.rstrip("\n").partition("=")
            meta[key] = value
    return meta


def read_hyperfine(results, name):
    """Command name -> its runs pooled over every round (NAME.ROUND.json), or
    None when there are none."""
    paths = sorted(p for p in os.listdir(results)
                   if p.startswith(name + ".") and p.endswith(".json"))
    if not paths:
        return None
    pooled = {}
    for path in paths:
        with open(os.path.join(results, path), encoding="utf-8") as data:
            for r in json.load(data)["results"]:
                entry = pooled.setdefault(r["command"], {"times": [], "user": 0.0, "system": 0.0})
                entry["times"] += r["times"]
                entry["user"] += r["user"] * len(r["times"])
                entry["system"] += r["system"] * len(r["times"])
    for entry in pooled.values():
        times = entry["times"]
        entry.update(median=statistics.median(times), mean=statistics.fmean(times),
                     stddev=statistics.stdev(times) if len(times) > 1 else 0.0,
                     min=min(times), max=max(times),
                     user=entry["user"] / len(times), system=entry["system"] / len(times))
    return pooled


def seconds(value):
    if value >= 1:
        return f"{value:.3f} s"
    return f"{value * 1000:.1f} ms" if value >= 0.01 else f"{value * 1000:.2f} ms"


def cpu(result):
    return seconds(result["user"] + result["system"])


def verdict(ratio, limit):
    return "met" if ratio <= limit else "**not met**"


def report(results, label):
    meta = read_meta(results)
    unmeasurable = {}
    path = os.path.join(results, "unmeasurable.txt")
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            case, _, why = line.strip().partition(": ")
            if case:
                unmeasurable[case] = why
    cases = {key: read_hyperfine(results, f"throughput-{key}") for key, _ in CASES}
    small = read_hyperfine(results, "small")

    out = []
    title = f"{label}: " if label else ""
    out.append(f"### {title}{meta['date']}, commit {meta['commit']}"
               + (" (smoke mode: sizes too small to mean anything)" if meta["mode"] == "smoke" else ""))
    out.append("")
    out.append(f"Machine: {meta['cpu']}, {meta['memory']}; {meta['os']}; load average at the start "
               f"{meta['load']}. Build: {meta['build'] or 'unknown'}. {meta['tools']}. "
               f"Hyperfine: {meta['runs']}. CP1251 input locale: LC_ALL={meta['cp1251_locale']}.")
    out.append("")
    out.append(f"Corpus: {meta['corpus']}.")
    out.append("")
    out.append("| measure | xlatsrc | reference | ratio | target | result |")
    out.append("|---|---|---|---|---|---|")

    def row(measure, mine, theirs, limit, unit_fmt=seconds):
        ratio = mine / theirs
        out.append(f"| {measure} | {unit_fmt(mine)} | {unit_fmt(theirs)} | {ratio:.2f} × "
                   f"| ≤ {limit} × | {verdict(ratio, limit)} |")

    def missing(measure, limit, why):
        out.append(f"| {measure} | | | | {limit} | {why} |")

    for key, text in CASES:
        res = cases[key]
        names = [n for n in (res or {}) if n.startswith("iconv")]
        if res and names:
            row(f"{text}: xlatsrc vs `{names[0]}`", res[RUSSIAN]["median"], res[names[0]]["median"], 0.5)
        else:
            missing(f"{text}: xlatsrc vs iconv", "≤ 0.5 ×", why_missing(key, unmeasurable))
    for key, text in CASES:
        res = cases[key]
        if res:
            row(f"{text}: xlatsrc vs `cat`", res[RUSSIAN]["median"], res["cat"]["median"], 5)
        else:
            missing(f"{text}: xlatsrc vs `cat`", "≤ 5 ×", why_missing(key, unmeasurable))
    for key, text in CASES:
        res = cases[key]
        if res:
            row(f"{text}: 10,000 word + 1,000 char rules vs Russian rules", res[LARGE]["median"],
                res[RUSSIAN]["median"], 1.2)
        else:
            missing(f"{text}: 10,000 + 1,000 rules vs Russian rules", "≤ 1.2 ×", why_missing(key, unmeasurable))
    if small:
        count = int(open(os.path.join(results, "small-count.txt")).read())
        for name, res in small.items():
            if name.startswith("xlatsrc"):
                row(f"{count} files of 4 KB, one process each: {name} vs `cat`",
                    res["median"], small["cat"]["median"], 2)
    else:
        missing("1,000 files of 4 KB vs `cat`", "≤ 2 ×", "not run (--only)")
    memory = read_memory(results)
    if memory:
        (small_in, small_rss), (big_in, big_rss) = memory["mem.utf8.c"], memory["big.utf8.c"]
        growth = big_rss - small_rss
        out.append(f"| peak memory: {mib(big_in)} input vs {mib(small_in)} input | {big_rss:,} KB "
                   f"| {small_rss:,} KB | {growth:+,} KB | within {MEMORY_LIMIT_KB:,} KB "
                   f"| {'met' if growth <= MEMORY_LIMIT_KB else '**not met**'} |")
    else:
        missing("peak memory, 1 GB vs 1 MB input", "within 1 MB", "not run (--only)")
    for key, text in CASES:
        res = cases[key]
        names = [n for n in (res or {}) if n.startswith("uconv")]
        if res and names:
            ratio = res[RUSSIAN]["median"] / res[names[0]]["median"]
            out.append(f"| {text}: xlatsrc vs `{names[0]}` (for information) | "
                       f"{seconds(res[RUSSIAN]['median'])} | {seconds(res[names[0]]['median'])} "
                       f"| {ratio:.2f} × | | |")

    out.append("")
    out.append("All commands (CPU time varies less than wall-clock time on a busy machine):")
    out.append("")
    out.append("| case | command | median | mean ± σ | min … max | CPU (user + sys, mean) | throughput |")
    out.append("|---|---|---|---|---|---|---|")
    sizes = read_sizes(results)
    for key, text in CASES:
        for name, r in (cases[key] or {}).items():
            size = sizes.get(key)
            rate = f"{size / r['median'] / 1e6:.0f} MB/s" if size else ""
            out.append(f"| {text} | `{name}` | {seconds(r['median'])} | {seconds(r['mean'])} ± "
                       f"{seconds(r['stddev'] or 0)} | {seconds(r['min'])} … {seconds(r['max'])} | {cpu(r)} | {rate} |")
    for name, r in (small or {}).items():
        count = int(open(os.path.join(results, "small-count.txt")).read())
        out.append(f"| {count} small files | `{name}` | {seconds(r['median'])} | {seconds(r['mean'])} ± "
                   f"{seconds(r['stddev'] or 0)} | {seconds(r['min'])} … {seconds(r['max'])} "
                   f"| {cpu(r)} | {seconds(r['median'] / count)} per file |")
    if memory:
        out.append("")
        out.append("Peak memory (maximum resident set size, median of "
                   f"{memory['runs']} runs; wall-clock time of the last): "
                   + "; ".join(f"{mib(b)} input: {rss:,} KB in {memory['elapsed'][name]}"
                               for name, (b, rss) in (("mem.utf8.c", memory["mem.utf8.c"]),
                                                      ("big.utf8.c", memory["big.utf8.c"]))) + ".")
    if unmeasurable:
        out.append("")
        for case, why in unmeasurable.items():
            out.append(f"- {case}: {why}.")
    out.append("")
    return "\n".join(out)


def why_missing(key, unmeasurable):
    wanted = {"utf8-utf8": "UTF-8->UTF-8", "utf8-cp1251": "UTF-8->CP1251",
              "cp1251-cp1251": "CP1251->CP1251"}[key]
    return unmeasurable.get(wanted, "not run (--only)")


def read_sizes(results):
    path = os.path.join(results, "sizes.txt")
    sizes = {}
    if os.path.exists(path):
        for line in open(path):
            key, value = line.split()
            sizes[key] = int(value)
    return sizes


def read_memory(results):
    path = os.path.join(results, "memory.tsv")
    if not os.path.exists(path):
        return None
    runs, elapsed = {}, {}
    for line in open(path):
        name, size, rss, wall = line.rstrip("\n").split("\t")
        runs.setdefault(name, (int(size), []))[1].append(int(rss))
        elapsed[name] = wall
    memory = {name: (size, int(statistics.median(values))) for name, (size, values) in runs.items()}
    memory["runs"] = len(next(iter(runs.values()))[1])
    memory["elapsed"] = elapsed
    return memory


def mib(size):
    if size >= 1 << 30:
        return f"{size / (1 << 30):.2f} GiB"
    if size >= 1 << 20:
        return f"{size / (1 << 20):.0f} MiB"
    return f"{size / 1024:.0f} KiB"


def update_readme(path, label, section):
    text = open(path, encoding="utf-8").read()
    begin, end = f"<!-- results:{label} -->", f"<!-- /results:{label} -->"
    block = f"{begin}\n{section}{end}"
    if begin in text and end in text:
        head, rest = text.split(begin, 1)
        text = head + block + rest.split(end, 1)[1]
    elif "<!-- results:end -->" in text:
        text = text.replace("<!-- results:end -->", f"{block}\n\n<!-- results:end -->")
    else:
        sys.exit(f"{path}: no <!-- results:end --> marker")
    open(path, "w", encoding="utf-8").write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("results")
    parser.add_argument("--label")
    parser.add_argument("--readme")
    args = parser.parse_args()
    section = report(args.results, args.label)
    if args.readme:
        update_readme(args.readme, args.label, section)
    else:
        print("# xlatsrc benchmark\n")
        print(section)


if __name__ == "__main__":
    main()
