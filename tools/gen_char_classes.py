#!/usr/bin/env python3
"""Generates src/text/char_class_data.cpp: the Unicode letter and
letter-or-digit classes of every UTF-16 unit, as a two-level table.

Source: UnicodeData.txt (Debian's unicode-data package, /usr/share/unicode).
Letters are the general categories Lu Ll Lt Lm Lo; letter-or-digit adds Nd,
Mn and Mc, so that a word goes on through the vowel signs of scripts that
write them as combining marks, and the zero-width non-joiner and joiner
(U+200C, U+200D), which keyboards of such scripts type inside words. Digits
other than 0-9 (Nd) have a third bit: they begin a word (a number, written
with 0-9); the table of their zeros gives each its value. A fourth bit marks
the units that may change a word in its typed form (a word that matches no
key is matched again without joiners, in NFC, with digits 0-9): the joiners,
those digits, and what NFC may change: a combining class other than 0 or a
quick check (NFC_QC) other than Yes; a fifth bit those among them that are
no mere combining mark (NFC_QC Yes), whose words need their whole typed form
worked out, where for the others the order of the combining classes tells.
Surrogates, private use and unassigned units are in none of the classes.

Source: also DerivedNormalizationProps.txt, beside UnicodeData.txt.

Usage: tools/gen_char_classes.py [UnicodeData.txt] > src/text/char_class_data.cpp
       tools/gen_char_classes.py --check src/text/char_class_data.cpp [UnicodeData.txt]
The second form compares the committed file with what the data makes (see
generated_file.py); it is skipped where the data of the committed file's
Unicode edition is not installed.
"""
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated_file  # noqa: E402

DEFAULT_DATA = "/usr/share/unicode/UnicodeData.txt"

LETTER = {"Lu", "Ll", "Lt", "Lm", "Lo"}
DIGIT_OR_MARK = {"Nd", "Mn", "Mc"}
JOINERS = {0x200C, 0x200D}
LETTER_BIT, LETTER_OR_DIGIT_BIT, OTHER_DIGIT_BIT, TYPED_FORM_BIT, WHOLE_FORM_BIT = 1, 2, 4, 8, 16


def category_ranges(path):
    """(first, last, category) of each line of UnicodeData.txt at `path`, a
    "<…, First>" and "<…, Last>" pair taken as one range."""
    first = None
    with open(path, encoding="ascii") as data:
        for line in data:
            fields = line.split(";")
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = code
                continue
            yield (first if name.endswith(", Last>") else code), code, category
            first = None


def read_typed_form_units(path):
    """The units 0..0xFFFF that may change a word in its typed form: the
    joiners, digits other than 0-9, a non-zero combining class (field 3 of
    UnicodeData.txt at `path`) or an NFC quick check of No or Maybe; and,
    as a second set, all of them but the combining marks of quick check Yes."""
    units, whole = set(JOINERS), set(JOINERS)
    with open(path, encoding="ascii") as data:
        for line in data:
            fields = line.split(";")
            code = int(fields[0], 16)
            if code > 0xFFFF:
                continue
            if fields[3] != "0":
                units.add(code)
            if fields[2] == "Nd" and code > ord("9"):
                units.add(code)
                whole.add(code)
    props = os.path.join(os.path.dirname(path), "DerivedNormalizationProps.txt")
    with open(props, encoding="utf-8") as data:
        for line in data:
            fields = [f.strip() for f in line.split("#")[0].split(";")]
            if len(fields) < 3 or fields[1] != "NFC_QC" or fields[2] not in ("N", "M"):
                continue
            first, _, last = fields[0].partition("..")
            for code in range(int(first, 16), int(last or first, 16) + 1):
                if code <= 0xFFFF:
                    units.add(code)
                    whole.add(code)
    return units, whole


def read_categories(path):
    """Category of each unit 0..0xFFFF, with the data file's ranges expanded."""
    categories = ["Cn"] * 0x10000
    for start, end, category in category_ranges(path):
        if end > 0xFFFF:
            break
        for unit in range(start, end + 1):
            categories[unit] = category
    return categories


def class_bits(unit, category):
    if category in LETTER:
        return LETTER_BIT | LETTER_OR_DIGIT_BIT
    if category == "Nd" and unit > ord("9"):
        return LETTER_OR_DIGIT_BIT | OTHER_DIGIT_BIT
    if category in DIGIT_OR_MARK or unit in JOINERS:
        return LETTER_OR_DIGIT_BIT
    return 0


def digit_zeros(categories):
    """The zero of each run of ten Nd digits 0-9 other than ASCII's, in order."""
    zeros = []
    for unit in range(0x80, 0x10000):
        if categories[unit] == "Nd" and (not zeros or unit - zeros[-1] >= 10):
            zeros.append(unit)
    for zero in zeros:
        if any(categories[zero + d] != "Nd" for d in range(10)):
            sys.exit(f"gen_char_classes.py: the digits from U+{zero:04X} are not a run of ten")
    return zeros


def unicode_version(path):
    # Debian installs the data under a versioned documentation name as well;
    # the package version is the most reliable statement of the edition.
    try:
        import subprocess
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "unicode-data"],
                             capture_output=True, text=True, check=True).stdout
        return out.split("-")[0]
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def skip_without_pinned_data(script, check_path, data_path):
    """Skips a check where the Unicode edition of the committed file is not the installed one."""
    pinned = generated_file.committed_version(check_path, r"Unicode ([0-9.]+)")
    if not os.path.exists(data_path):
        generated_file.skip(script, f"{data_path} is missing (Debian package unicode-data {pinned})")
    installed = unicode_version(data_path)
    if installed != pinned:
        generated_file.skip(script, f"{check_path} was made from Unicode {pinned}, this machine has {installed}")


def main(argv):
    check_path, argv = generated_file.split_check(argv)
    path = argv[0] if argv else DEFAULT_DATA
    if check_path is not None:
        skip_without_pinned_data("gen_char_classes.py", check_path, path)
    categories = read_categories(path)
    typed, whole = read_typed_form_units(path)
    bits = [class_bits(unit, c) | (TYPED_FORM_BIT if unit in typed else 0) | (WHOLE_FORM_BIT if unit in whole else 0)
            for unit, c in enumerate(categories)]
    blocks, index = [], []
    for high in range(256):
        block = tuple(bits[high * 256:(high + 1) * 256])
        if block not in blocks:
            blocks.append(block)
        index.append(blocks.index(block))

    out = io.StringIO()
    out.write(f"// generated by tools/gen_char_classes.py from UnicodeData.txt, Unicode "
              f"{unicode_version(path)}; do not edit\n")
    out.write('#include "text/char_class_data.hpp"\n\nnamespace xlatsrc {\n\n')
    out.write("const std::uint8_t unicode_class_index[256] = {\n")
    for row in range(0, 256, 16):
        out.write("    " + ", ".join(str(i) for i in index[row:row + 16]) + ",\n")
    out.write("};\n\n")
    out.write(f"const std::uint8_t unicode_class_blocks[{len(blocks)}][256] = {{\n")
    for block in blocks:
        out.write("    {\n")
        for row in range(0, 256, 32):
            out.write("        " + ",".join(str(b) for b in block[row:row + 32]) + ",\n")
        out.write("    },\n")
    out.write("};\n\n")
    zeros = digit_zeros(categories)
    out.write(f"const char16_t unicode_digit_zeros[{len(zeros)}] = {{\n")
    for row in range(0, len(zeros), 8):
        out.write("    " + ", ".join(f"0x{z:04X}" for z in zeros[row:row + 8]) + ",\n")
    out.write("};\n\n}  // namespace xlatsrc\n")
    generated_file.write_or_check("gen_char_classes.py", out.getvalue(), check_path)


if __name__ == "__main__":
    main(sys.argv[1:])
