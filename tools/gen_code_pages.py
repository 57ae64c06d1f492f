#!/usr/bin/env python3
"""Generates src/text/code_page_data.cpp: the decoding tables of every
single- and double-byte code page, and the charset names that denote them.

Source: the codecs of the Python interpreter that runs this script (3.11),
adjusted where Windows' own tables differ from them, for Windows decides
what a code page holds. Each adjustment is a small named table below with
the reason for it. The encoding direction is derived from these tables at
run time (narrow.cpp): a unit encodes as the first byte sequence in byte
order that decodes to it, unless the page lists it under `preferred`.

Usage: tools/gen_code_pages.py > src/text/code_page_data.cpp
       tools/gen_code_pages.py --check src/text/code_page_data.cpp
The second form compares the committed file with what this Python makes
(see generated_file.py); it is skipped under another Python version.
"""
import io
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated_file  # noqa: E402

NO_UNIT = 0xFFFF

# (code page, Python codec, canonical name): the names are those Windows
# reports for its code pages.
SINGLE_BYTE_PAGES = [
    (437, "cp437", "IBM437"),
    (720, "cp720", "DOS-720"),
    (737, "cp737", "ibm737"),
    (775, "cp775", "ibm775"),
    (850, "cp850", "ibm850"),
    (852, "cp852", "ibm852"),
    (855, "cp855", "IBM855"),
    (857, "cp857", "ibm857"),
    (858, "cp858", "IBM00858"),
    (860, "cp860", "IBM860"),
    (861, "cp861", "ibm861"),
    (862, "cp862", "DOS-862"),
    (863, "cp863", "IBM863"),
    (864, "cp864", "IBM864"),
    (865, "cp865", "IBM865"),
    (866, "cp866", "cp866"),
    (869, "cp869", "ibm869"),
    (874, "cp874", "windows-874"),
    (1250, "cp1250", "windows-1250"),
    (1251, "cp1251", "windows-1251"),
    (1252, "cp1252", "windows-1252"),
    (1253, "cp1253", "windows-1253"),
    (1254, "cp1254", "windows-1254"),
    (1255, "cp1255", "windows-1255"),
    (1256, "cp1256", "windows-1256"),
    (1257, "cp1257", "windows-1257"),
    (1258, "cp1258", "windows-1258"),
    (10000, "mac_roman", "macintosh"),
    (10007, "mac_cyrillic", "x-mac-cyrillic"),
    (20866, "koi8_r", "koi8-r"),
    (21866, "koi8_u", "koi8-u"),
] + [(28590 + n, f"iso8859_{n}", f"iso-8859-{n}") for n in range(1, 17) if n != 12]

# (code page, Python codec, canonical name, lead-byte ranges as GetCPInfo
# reports them). The ranges are explicit because a codec does not say which
# bytes lead: Python's decoders also hold 0x80 and 0xFF waiting for more.
DOUBLE_BYTE_PAGES = [
    (932, "cp932", "shift_jis", [(0x81, 0x9F), (0xE0, 0xFC)]),
    (936, "gbk", "gb2312", [(0x81, 0xFE)]),
    (949, "cp949", "ks_c_5601-1987", [(0x81, 0xFE)]),
    (950, "cp950", "big5", [(0x81, 0xFE)]),
]

# Windows decodes every byte of its ANSI code pages, and of 864 and 869.
# Where the published mapping files leave a byte from 0x80 to 0x9F undefined
# (0x81 in 1252, 0x98 in 1251, 0x80 in 869), Windows maps it to the C1
# control of the same value.
C1_FILLED_PAGES = {864, 869, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}

# The other bytes that the mapping files leave undefined Windows' tables map
# into the private use area, as placeholders that MultiByteToWideChar with
# MB_ERR_INVALID_CHARS reports as no character: they stay undefined here.
# What remains are the points Windows defines otherwise than the codecs,
# which follow newer editions of the mapping files.
WINDOWS_SINGLE_BYTE_EXTRAS = {
    864: {0x25: 0x0025},  # PERCENT SIGN, where the mapping file has ARABIC PERCENT SIGN
    1255: {0xCA: 0x05BA},  # HEBREW POINT HOLAM HASER FOR VAV, added to 1255
    10000: {0xBD: 0x2126,  # OHM SIGN, which later Mac OS Roman unified with omega
            0xF0: NO_UNIT},  # the Apple logo, a private use unit
    # Windows' 10007 is the Mac Cyrillic before the Ukrainian letters and
    # the euro sign replaced three symbols.
    10007: {0xA2: 0x00A2, 0xB6: 0x2202, 0xFF: 0x00A4},
    # Windows' 28597 is ISO 8859-7 of 1987: modifier letters for the
    # quotation marks, and none of the three points added in 2003.
    28597: {0xA1: 0x02BD, 0xA2: 0x02BC, 0xA4: NO_UNIT, 0xA5: NO_UNIT, 0xAA: NO_UNIT},
    # Windows' 28598 has the overline at AF and not the two direction marks
    # that ISO 8859-8 added in 1999.
    28598: {0xAF: 0x203E, 0xFD: NO_UNIT, 0xFE: NO_UNIT},
}

# Windows' 21866 is the KOI8 variant that holds the Belarusian short u:
# ў and Ў where KOI8-U as registered has two box-drawing characters.
KOI8_U_WINDOWS = {0xAE: 0x045E, 0xBE: 0x040E}

# Single bytes of the double-byte pages that Windows defines and the codecs
# may not: 932 maps 0x80 to U+0080, 936 has the euro sign there, 949 and
# 950 pass it through. The private use placeholders of Windows' tables (932
# at 0xA0 and 0xFD-0xFF, the others at 0xFF) are no characters, as for the
# single-byte pages; the pairs of the user-defined areas below are.
WINDOWS_DOUBLE_BYTE_SINGLES = {
    932: {0x80: 0x0080, 0xA0: NO_UNIT, 0xFD: NO_UNIT, 0xFE: NO_UNIT, 0xFF: NO_UNIT},
    936: {0x80: 0x20AC, 0xFF: NO_UNIT},
    949: {0x80: 0x0080, 0xFF: NO_UNIT},
    950: {0x80: 0x0080, 0xFF: NO_UNIT},
}


def pair_range(first_lead, last_lead, *trail_ranges):
    """The byte pairs of the given leads and trail ranges, in byte order."""
    return [(lead, trail) for lead in range(first_lead, last_lead + 1)
            for first, last in trail_ranges for trail in range(first, last + 1)]


LOW_TRAILS, GBK_TRAILS, HIGH_TRAILS = (0x40, 0x7E), (0x80, 0xA0), (0xA1, 0xFE)

# Windows decodes the user-defined areas of its double-byte pages into the
# private use area, each area's pairs in byte order from the unit given.
# 936 numbers its three areas first and then every further pair that GBK
# leaves undefined (see CP936_REST_START); the other pages define no more.
# The areas hold no character of the codecs, except where noted.
USER_DEFINED_AREAS = {
    936: [(pair_range(0xAA, 0xAF, HIGH_TRAILS), 0xE000),
          (pair_range(0xF8, 0xFE, HIGH_TRAILS), 0xE234),
          (pair_range(0xA1, 0xA7, LOW_TRAILS, GBK_TRAILS), 0xE4C6)],
    949: [(pair_range(0xC9, 0xC9, HIGH_TRAILS), 0xE000),
          (pair_range(0xFE, 0xFE, HIGH_TRAILS), 0xE05E)],
    # 950's last area, C6A1-C8FE, takes the place of the extension
    # characters that Python's codec has at C6A1-C7FC: Windows lacks them.
    950: [(pair_range(0xFA, 0xFE, LOW_TRAILS, HIGH_TRAILS), 0xE000),
          (pair_range(0x8E, 0xA0, LOW_TRAILS, HIGH_TRAILS), 0xE311),
          (pair_range(0x81, 0x8D, LOW_TRAILS, HIGH_TRAILS), 0xEEB8),
          (pair_range(0xC6, 0xC6, HIGH_TRAILS) + pair_range(0xC7, 0xC8, LOW_TRAILS, HIGH_TRAILS),
           0xF6B1)],
}
CP936_REST_START = 0xE766

# Where Windows encodes a unit that several byte sequences decode to as
# another than the first in byte order.
#
# 932 has the IBM extension kanji and symbols twice, as NEC's selection
# (rows ED-EE) and as IBM's (rows FA-FC), and Windows writes the IBM rows.
def cp932_preferred(rows):
    """Units first reached in the NEC-selected rows that the IBM rows hold."""
    first = {}
    for lead, row in sorted(rows.items()):
        for trail, unit in enumerate(row):
            if unit != NO_UNIT:
                first.setdefault(unit, (lead, trail))
    preferred = {}
    for lead in range(0xFA, 0xFD):
        for trail, unit in enumerate(rows.get(lead, ())):
            if unit != NO_UNIT and first[unit][0] in (0xED, 0xEE):
                preferred.setdefault(unit, lead << 8 | trail)
    return preferred


# 950 has four box-drawing characters both in Big5's symbol rows and among
# the ETEN additions at F9xx, and two ideographs both among the radicals
# (A2CC, A2CE) and at their places in the ideograph rows; Windows writes
# the latter of each.
CP950_PREFERRED = {0x2550: 0xF9F9, 0x255E: 0xF9E9, 0x2561: 0xF9EB, 0x256A: 0xF9EA,
                   0x5341: 0xA451, 0x5345: 0xA4CA}

PREFERRED = {932: cp932_preferred, 950: lambda rows: CP950_PREFERRED}


def checked_preferred(page, rows):
    """The page's preferred byte pairs, each one of several that decode to its unit."""
    preferred = PREFERRED[page](rows) if page in PREFERRED else {}
    for unit, pair in preferred.items():
        sources = [(lead, trail) for lead, row in rows.items()
                   for trail, u in enumerate(row) if u == unit]
        assert (pair >> 8, pair & 0xFF) in sources and len(sources) > 1, (page, hex(unit))
    return preferred


# Charset names as POSIX locale names carry them (in glibc's normalised form
# too: "iso88595", "koi8r") and as users write them; the canonical names
# above are added. Names of the forms "1251", "CP1251", "windows-1251",
# "IBM866" resolve by number elsewhere, and so do "UTF-8" and "utf8".
CHARSET_ALIASES = {
    20866: ["KOI8-R", "KOI8R"],
    21866: ["KOI8-U", "KOI8U", "KOI8-RU"],
    874: ["TIS-620", "TIS620"],
    932: ["SJIS", "Shift_JIS", "Shift-JIS", "ShiftJIS", "MS_Kanji", "Windows-31J"],
    936: ["GBK", "GB2312", "EUC-CN", "EUCCN"],
    949: ["EUC-KR", "EUCKR", "UHC"],
    950: ["BIG5", "BIG-5", "CN-BIG5"],
    10000: ["macintosh", "MacRoman", "x-mac-roman"],
    10007: ["x-mac-cyrillic", "MacCyrillic"],
}
for _n in range(1, 17):
    if _n != 12:
        CHARSET_ALIASES[28590 + _n] = [f"ISO-8859-{_n}", f"ISO8859-{_n}", f"ISO_8859-{_n}",
                                       f"ISO8859{_n}"]
LATIN_ALIASES = {28591: 1, 28592: 2, 28593: 3, 28594: 4, 28599: 5, 28600: 6, 28603: 7,
                 28604: 8, 28605: 9, 28606: 10}
for _page, _n in LATIN_ALIASES.items():
    CHARSET_ALIASES[_page].append(f"latin{_n}")


def decode_or_none(data, codec):
    try:
        text = data.decode(codec)
    except UnicodeDecodeError:
        return NO_UNIT
    if len(text) != 1 or ord(text) > 0xFFFF:
        raise SystemExit(f"{codec}: {data.hex()} decodes to {text!r}, not one unit")
    return ord(text)


def single_byte_table(page, codec):
    units = [decode_or_none(bytes([byte]), codec) for byte in range(256)]
    if page in C1_FILLED_PAGES:
        for byte in range(0x80, 0xA0):
            if units[byte] == NO_UNIT:
                units[byte] = byte
    for byte, unit in WINDOWS_SINGLE_BYTE_EXTRAS.get(page, {}).items():
        assert units[byte] != unit, (page, byte)
        units[byte] = unit
    if page == 21866:
        for byte, unit in KOI8_U_WINDOWS.items():
            units[byte] = unit
    units[0] = 0
    return units


def double_byte_tables(page, codec, lead_ranges):
    leads = {b for first, last in lead_ranges for b in range(first, last + 1)}
    singles = [NO_UNIT] * 256
    for byte in range(256):
        if byte not in leads:
            singles[byte] = decode_or_none(bytes([byte]), codec)
    for byte, unit in WINDOWS_DOUBLE_BYTE_SINGLES[page].items():
        singles[byte] = unit
    singles[0] = 0
    rows = {}
    for lead in sorted(leads):
        rows[lead] = [NO_UNIT if trail == 0 else decode_or_none(bytes([lead, trail]), codec)
                      for trail in range(256)]
    for pairs, start in USER_DEFINED_AREAS.get(page, []):
        for offset, (lead, trail) in enumerate(pairs):
            assert rows[lead][trail] == NO_UNIT or (page, lead) in ((950, 0xC6), (950, 0xC7)), \
                (page, lead, trail)
            rows[lead][trail] = start + offset
    if page == 936:
        unit = CP936_REST_START
        for lead in sorted(leads):
            for trail in range(0x40, 0xFF):
                if trail != 0x7F and rows[lead][trail] == NO_UNIT:
                    rows[lead][trail] = unit
                    unit += 1
        assert unit == 0xE865, hex(unit)
    return singles, rows


def number_form(name):
    """Whether encoding.cpp resolves `name` by its number already."""
    rest = name.lower()
    for prefix in ("windows-", "windows", "cp-", "cp", "ibm-", "ibm"):
        if rest.startswith(prefix):
            rest = rest[len(prefix):]
            break
    return re.fullmatch(r"[0-9]{1,5}", rest) is not None


def write_units(out, name, units):
    out.write(f"constexpr char16_t {name}[256] = {{\n")
    for row in range(0, 256, 16):
        out.write("    " + ",".join(f"0x{u:04X}" for u in units[row:row + 16]) + ",\n")
    out.write("};\n")


def main(argv):
    check_path, _ = generated_file.split_check(argv)
    version = ".".join(str(v) for v in sys.version_info[:3])
    if check_path is not None:
        pinned = generated_file.committed_version(check_path, r"Python (\d+\.\d+\.\d+)")
        if pinned != version:
            generated_file.skip("gen_code_pages.py", f"{check_path} was made with Python {pinned}, this is {version}")
    out = io.StringIO()
    out.write(f"// generated by tools/gen_code_pages.py from the codecs of Python {version}, "
              "adjusted to Windows' own tables; do not edit\n")
    out.write('#include "text/code_page_tables.hpp"\n\nnamespace xlatsrc {\n\nnamespace {\n\n')

    write_units(out, "no_character_row", [NO_UNIT] * 256)
    pages = []
    for page, codec, name in SINGLE_BYTE_PAGES:
        write_units(out, f"cp{page}_units", single_byte_table(page, codec))
        pages.append((page, name, "single_byte", False, False))
    for page, codec, name, lead_ranges in DOUBLE_BYTE_PAGES:
        singles, rows = double_byte_tables(page, codec, lead_ranges)
        out.write("\n")
        write_units(out, f"cp{page}_units", singles)
        row_names = {}
        for lead, row in rows.items():
            if all(unit == NO_UNIT for unit in row):
                # A lead byte that leads no character still takes its trail byte.
                row_names[lead] = "no_character_row"
            else:
                row_names[lead] = f"cp{page}_lead_{lead:02X}"
                write_units(out, row_names[lead], row)
        out.write(f"constexpr const char16_t* cp{page}_leads[256] = {{\n")
        for first in range(0, 256, 8):
            out.write("    " + ", ".join(row_names.get(b, "nullptr")
                                         for b in range(first, first + 8)) + ",\n")
        out.write("};\n")
        preferred = checked_preferred(page, rows)
        if preferred:
            out.write(f"constexpr preferred_bytes cp{page}_preferred[] = {{\n")
            items = sorted(preferred.items())
            for i in range(0, len(items), 6):
                out.write("    " + " ".join(f"{{0x{u:04X}, 0x{b:04X}}},"
                                            for u, b in items[i:i + 6]) + "\n")
            out.write("};\n")
        pages.append((page, name, "double_byte", True, bool(preferred)))

    out.write("\nconstexpr encoding pages[] = {\n")
    for page, name, kind, has_rows, has_preferred in sorted(pages):
        rows = f"cp{page}_leads" if has_rows else "nullptr"
        preferred = f"cp{page}_preferred" if has_preferred else "{}"
        out.write(f'    {{{page}, encoding_kind::{kind}, "{name}", cp{page}_units, {rows}, '
                  f"{preferred}}},\n")
    out.write("};\n\n")

    out.write("constexpr charset_alias aliases[] = {\n")
    names = dict(CHARSET_ALIASES)
    for page, name, *_ in pages:
        if not number_form(name) and name.lower() not in {a.lower() for a in names.get(page, [])}:
            names.setdefault(page, []).insert(0, name)
    for page in sorted(names):
        for name in names[page]:
            out.write(f'    {{"{name}", {page}}},\n')
    out.write("};\n\n}  // namespace\n\n")
    out.write("std::span<const encoding> table_code_pages() { return pages; }\n")
    out.write("std::span<const charset_alias> charset_aliases() { return aliases; }\n\n")
    out.write("}  // namespace xlatsrc\n")
    generated_file.write_or_check("gen_code_pages.py", out.getvalue(), check_path)


if __name__ == "__main__":
    main(sys.argv[1:])
