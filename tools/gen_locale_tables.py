#!/usr/bin/env python3
"""Generates src/text/locale_data.cpp: the languages, countries and per-country
code pages behind locale names, from tools/locale_data.tsv (see its header for
the columns).

The data is checked before anything is written: every name is printable ASCII
and unique, ignoring ASCII case, among the languages and among the countries;
codes have their ISO shapes; aliases and overrides refer to rows that exist.

Usage: tools/gen_locale_tables.py [tools/locale_data.tsv] > src/text/locale_data.cpp
       tools/gen_locale_tables.py --check src/text/locale_data.cpp [tools/locale_data.tsv]
The second form exits with status 1 when the committed file is not what the
data generates.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated_file  # noqa: E402

DEFAULT_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "locale_data.tsv")


class DataError(Exception):
    pass


def optional(field):
    return "" if field == "-" else field


def check_name(name, where):
    if not name or not all(" " <= c <= "~" for c in name) or '"' in name or "\\" in name:
        raise DataError(f"{where}: bad name {name!r}")
    # "@" starts a modifier; a name that is a locale of its own would be shadowed.
    if "@" in name or name.upper() in ("C", "POSIX"):
        raise DataError(f"{where}: reserved name {name!r}")


def check_code(code, pattern, where):
    if code and not re.fullmatch(pattern, code):
        raise DataError(f"{where}: bad code {code!r}")


def check_code_page(text, where):
    if not text.isdigit() or int(text) > 65535:
        raise DataError(f"{where}: bad code page {text!r}")
    return int(text)


def read_data(path):
    revision = None
    languages, countries, overrides = [], [], []
    with open(path, encoding="ascii") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            kind, *fields = line.split("\t")
            if kind == "revision" and len(fields) == 1:
                revision = fields[0]
            elif kind == "language" and len(fields) == 6:
                english, abbrev, iso = fields[0], optional(fields[1]), optional(fields[2])
                check_code(abbrev, r"[a-z]{3}", where)
                check_code(iso, r"[a-z]{2}", where)
                aliases = []
                for alias in filter(None, optional(fields[5]).split(",")):
                    name, _, country = alias.partition(":")
                    check_code(country, r"[A-Z]{2}", where)
                    aliases.append((name, country))
                languages.append({
                    "english": english, "abbrev": abbrev, "iso": iso,
                    "ansi": check_code_page(fields[3], where),
                    "oem": check_code_page(fields[4], where),
                    "aliases": aliases, "where": where,
                })
            elif kind == "country" and len(fields) == 4:
                english, abbrev, iso = fields[0], fields[1], fields[2]
                check_code(abbrev, r"[A-Z]{3}", where)
                check_code(iso, r"[A-Z]{2}", where)
                if not iso or not abbrev:
                    raise DataError(f"{where}: a country needs both ISO codes")
                countries.append({
                    "english": english, "abbrev": abbrev, "iso": iso,
                    "aliases": list(filter(None, optional(fields[3]).split(","))),
                    "where": where,
                })
            elif kind == "override" and len(fields) == 4:
                overrides.append({
                    "language": fields[0], "country": fields[1],
                    "ansi": check_code_page(fields[2], where),
                    "oem": check_code_page(fields[3], where), "where": where,
                })
            else:
                raise DataError(f"{where}: unknown record")
    if revision is None:
        raise DataError(f"{path}: no revision")
    return revision, languages, countries, overrides


def check_unique(rows, names_of, what):
    seen = {}
    for row in rows:
        # One row may spell a name twice ("Lao" is also its abbreviation "lao").
        keys = {}
        for name in names_of(row):
            check_name(name, row["where"])
            keys.setdefault(name.lower(), name)
        for key, name in keys.items():
            if key in seen:
                raise DataError(f"{row['where']}: {what} name {name!r} also at {seen[key]}")
            seen[key] = row["where"]


def check_data(languages, countries, overrides):
    check_unique(languages, lambda l: [n for n in (l["english"], l["abbrev"], l["iso"]) if n]
                 + [name for name, _ in l["aliases"]], "language")
    check_unique(countries, lambda c: [c["english"], c["abbrev"], c["iso"]] + c["aliases"],
                 "country")
    country_codes = {c["iso"] for c in countries}
    language_codes = {l["iso"] for l in languages if l["iso"]}
    for language in languages:
        for name, country in language["aliases"]:
            if country and country not in country_codes:
                raise DataError(f"{language['where']}: {name} implies unknown country {country}")
    seen = set()
    for override in overrides:
        key = (override["language"], override["country"])
        if override["language"] not in language_codes or override["country"] not in country_codes:
            raise DataError(f"{override['where']}: unknown language or country")
        if key in seen:
            raise DataError(f"{override['where']}: repeated override")
        seen.add(key)


def identifier(text):
    return re.sub(r"[^a-z0-9]+", "_", text.lower()).strip("_")


def quoted(text):
    return f'"{text}"'


def generate(source_name, revision, languages, countries, overrides):
    out = [f"// generated by tools/gen_locale_tables.py from tools/{source_name}, "
           f"revision {revision}; do not edit",
           '#include "text/locale_tables.hpp"', "", "namespace xlatsrc {", "", "namespace {", ""]
    for language in languages:
        if language["aliases"]:
            items = ", ".join(f"{{{quoted(name)}, {quoted(country)}}}"
                              for name, country in language["aliases"])
            out.append(f"constexpr language_alias {identifier(language['english'])}_names[] = "
                       f"{{{items}}};")
    for country in countries:
        if country["aliases"]:
            items = ", ".join(quoted(name) for name in country["aliases"])
            out.append(f"constexpr std::string_view {identifier(country['english'])}_names[] = "
                       f"{{{items}}};")
    out += ["", "constexpr language_entry language_table[] = {"]
    for language in languages:
        names = f"{identifier(language['english'])}_names" if language["aliases"] else "{}"
        out.append(f"    {{{quoted(language['english'])}, {quoted(language['abbrev'])}, "
                   f"{quoted(language['iso'])}, {language['ansi']}, {language['oem']}, {names}}},")
    out += ["};", "", "constexpr country_entry country_table[] = {"]
    for country in countries:
        names = f"{identifier(country['english'])}_names" if country["aliases"] else "{}"
        out.append(f"    {{{quoted(country['english'])}, {quoted(country['abbrev'])}, "
                   f"{quoted(country['iso'])}, {names}}},")
    out += ["};", "", "constexpr country_code_pages override_table[] = {"]
    for override in overrides:
        out.append(f"    {{{quoted(override['language'])}, {quoted(override['country'])}, "
                   f"{override['ansi']}, {override['oem']}}},")
    out += ["};", "", "}  // namespace", "",
            "std::span<const language_entry> languages() { return language_table; }",
            "std::span<const country_entry> countries() { return country_table; }",
            "std::span<const country_code_pages> country_overrides() { return override_table; }",
            "", "}  // namespace xlatsrc", ""]
    return "\n".join(out)


def main(argv):
    check_path, argv = generated_file.split_check(argv)
    source = argv[0] if argv else DEFAULT_SOURCE
    try:
        revision, languages, countries, overrides = read_data(source)
        check_data(languages, countries, overrides)
    except DataError as error:
        sys.exit(f"gen_locale_tables.py: {error}")
    text = generate(os.path.basename(source), revision, languages, countries, overrides)
    generated_file.write_or_check("gen_locale_tables.py", text, check_path)


if __name__ == "__main__":
    main(sys.argv[1:])
