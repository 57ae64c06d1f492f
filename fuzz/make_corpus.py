#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are the project's own fixtures (the definition packs and example
programs) and the byte sequences the unit tests decode, laid out as each
target reads its input (see fuzz/fuzz_input.hpp): selector bytes first, then
the parts. Rerun it after adding fixtures; the seeds are committed.

Usage: fuzz/make_corpus.py            rewrite the seeds
       fuzz/make_corpus.py --check    compare the committed seeds with what it writes
The check exits with status 1 where a seed made from this script's own data
(the small definitions and sources, the decoder's byte sequences) is not
committed. Seeds made from the packs and examples go stale whenever those
change, which does the fuzzing no harm: where only they differ, the check
says so and exits with status 77, which CTest reports as skipped.
"""
import hashlib
import pathlib
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"

# Selector bytes of the locales in fuzz_input.hpp.
C, UTF8, CP1251, CP932 = 0, 1, 2, 3

SMALL_DEFINITIONS = [
    "\ufefftest definitions\n\n\u0446\u0435\u043b\nint\n\u0447\nch\n",
    "\ufeffline one\r\nC\r\nab\r\ncd\r\nx\r\ny\r\n",
    "\ufeffline one\n.ACP\n#\u0432\u043a\u043b\n#include\n",
    "\ufefflocale that does not exist\nxx_YY\n",
    "\ufeffkey without a value\n\nkey\n",
    "\ufeffa code page\nru_RU.CP1251\n\u0446\u0435\u043b\nint\n\u0447\n\u0447\u0447\n",
    "\ufeffa double-byte code page\n.932\n\u6574\u6570\nint\n",
]

SMALL_SOURCES = [
    "\u0446\u0435\u043b \u0447; /* \u0446\u0435\u043b */",
    "a/**/b//c\r\nd\"e\\\"f\"'g\\'h'#i j_k1 2l",
    "x\"unclosed\nstring",
    "/* unclosed comment",
    "ab\0cd",
]

# Byte sequences of the decoder tests, valid and malformed.
DECODER_BYTES = [
    b"int x;\r\n", b"a\0b", b"\xD0\xB6", b"\xE2\x82\xAC", b"\xEF\xBF\xBF",
    b"\xF0\x9F\x98\x80", b"\xF4\x8F\xBF\xBF", b"\xEF\xBB\xBFx", b"\xC0\xAF",
    b"\xE0\x80\xAF", b"\xF0\x8F\xBF\xBF", b"\xED\xA0\x80", b"\xF4\x90\x80\x80",
    b"\xF8\x88\x80\x80\x80", b"a\x80", b"\xD0a", b"ab\xE2\x82", b"\xF0",
    bytes(range(256)), b"\x82\xA0\x82\xA2\x81\x7F\x82", b"\xB0\xA1\xB0\x00",
]


# Command lines as build systems write them (CMake with Ninja or make, make's
# own rules, a build behind ccache), some after the launcher's own options.
COMMAND_LINES = [
    ["/usr/bin/c++", "-DXLATSRC_SOURCE_DIR=\"/src\"", "-I/src/src", "-isystem", "/usr/include/gtest", "-O2",
     "-g", "-DNDEBUG", "-std=gnu++20", "-Wall", "-Werror", "-MD", "-MT", "src/CMakeFiles/x.dir/a.cpp.o", "-MF",
     "src/CMakeFiles/x.dir/a.cpp.o.d", "-o", "src/CMakeFiles/x.dir/a.cpp.o", "-c", "/src/src/a.cpp"],
    ["--def", "ru.def", "--keep", "/tmp/k", "--", "/usr/bin/ccache", "/usr/bin/cc", "-Iinclude", "-iquote",
     "src", "-iquotegen", "-include", "config.h", "-imacros", "macros.h", "-MMD", "-MP", "-MF", "build/main.d",
     "-o", "build/main.o", "-c", "src/main.c"],
    ["cc", "-O2", "-Wall", "-c", "-o", "main.o", "main.c"],
    ["--locale=ru_RU.UTF-8", "--def=definitions/ru.def", "clang++-14", "-x", "c++", "-fcolor-diagnostics",
     "-fdiagnostics-column-unit=byte", "-ftabstop=4", "-fdiagnostics-column-origin=0", "-c", "a.txt", "-x",
     "none", "b.cc", "-", "-o", "a.o"],
    ["c++", "-xc++-header", "точка.h", "-E", "-MQ", "$(OBJ)", "-MD", "-fno-diagnostics-color", "-I", "-I"],
    ["--help", "--version", "gcc-12", "-S", "x.C", "y.c++", "z.cpp", "-o"],
    ["--keep"],
    ["--unknown", "gcc"],
]


def launcher_seeds():
    """The launcher target's seeds: command lines, and the dependency files
    and diagnostics that fuzz/launcher/capture.sh recorded, each under the
    variant of the target that reads it as it was written."""
    # Part in the selector's two low bits, the variant above them.
    arguments, dependencies, diagnostics = 0, 1, 2
    seeds = [bytes([arguments]) + b"\0".join(a.encode() for a in line) for line in COMMAND_LINES]
    captured = ROOT / "fuzz" / "launcher" / "captured"
    for name in ("gcc-abs", "gcc-rel", "clang-abs"):
        text = (captured / f"{name}.d").read_bytes()
        phony = 4 if name != "gcc-abs" else 0
        for variant in (phony, phony | 1 | 2):
            seeds.append(bytes([dependencies | variant << 2]) + text)
        # As a Windows build writes it, with CR LF.
        seeds.append(bytes([dependencies | phony << 2]) + text.replace(b"\n", b"\r\n"))
    clang, byte_columns, tab_4, origin_0 = 1, 2, 4, 8
    variants = {"gcc": 0, "gcc-colour": 0, "gcc-bytes": byte_columns, "gcc-origin": tab_4 | origin_0,
                "clang": clang | byte_columns, "clang-colour": clang | byte_columns,
                "clang-parseable": clang | byte_columns}
    for name, variant in variants.items():
        seeds.append(bytes([diagnostics | variant << 2]) + (captured / f"{name}.txt").read_bytes())
    # Findings of campaigns, kept as they were found (selector byte first).
    seeds += [path.read_bytes() for path in sorted((ROOT / "fuzz" / "launcher" / "findings").glob("*.bin"))]
    return seeds


def lsp_seeds():
    """What an editor sends, as the language server's reader takes it: the
    longest body (64 times the byte, plus one) and a piece size, then the
    stream. Whole sessions in frames, and the frames the reader refuses."""
    def frame(body, header="Content-Length"):
        return f"{header}: {len(body)}\r\n\r\n".encode() + body

    initialize = b'{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
    opened = ('{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":'
              '{"uri":"file:///p/hello.ru.c","languageId":"c","version":1,'
              '"text":"\u0446\u0435\u043b \u0433\u043b\u0430\u0432\u043d\u0430\u044f() {}"}}}').encode()
    session = frame(initialize) + frame(opened) + frame(b'{"jsonrpc":"2.0","id":2,"method":"shutdown"}')
    refused = (b"Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!"
               + b"no colon\r\n\r\n" + b"Content-Length: x\r\n\r\n"
               + frame(b"[1, 2, {\"a\": nul") + frame(b"{}", "content-length"))
    too_long = frame(b"{" + b" " * 600 + b"}")
    return [bytes([255, 0]) + session, bytes([255, 6]) + session, bytes([1, 2]) + session,
            bytes([255, 3]) + refused, bytes([4, 255]) + too_long + frame(initialize),
            bytes([255, 255]) + b"X" * 9000 + b"\r\n" + frame(initialize)]


def utf16le(text):
    return text.encode("utf-16-le")


def part(data):
    return struct.pack("<H", len(data)) + data


def write_seeds(target, seeds):
    directory = CORPUS / target
    directory.mkdir(parents=True, exist_ok=True)
    for old in directory.iterdir():
        old.unlink()
    for seed in seeds:
        (directory / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


def check_seeds(target, seeds, own_seeds):
    """What differs between the committed seeds of `target` and `seeds`:
    (own seeds missing, other differences), as lines."""
    directory = CORPUS / target
    committed = {p.name: p.read_bytes() for p in directory.iterdir()} if directory.is_dir() else {}
    made = {hashlib.sha1(seed).hexdigest(): seed for seed in seeds}
    own = {hashlib.sha1(seed).hexdigest() for seed in own_seeds}
    missing_own = [f"{target}/{name} is not committed" for name in sorted(own) if committed.get(name) != made[name]]
    others = [f"{target}/{name} is not committed" for name in sorted(set(made) - own)
              if committed.get(name) != made[name]]
    others += [f"{target}/{name} is made from no fixture" for name in sorted(set(committed) - set(made))]
    return missing_own, others


def encoded(text, codec):
    """`text` (UTF-8 bytes) in another encoding, or None where it has no such form."""
    try:
        return text.decode("utf-8").encode(codec)
    except UnicodeError:
        return None


def main(argv):
    check = argv[:1] == ["--check"]
    problems, stale = [], []

    def seeds_of(target, seeds, own_seeds):
        if not check:
            return write_seeds(target, seeds)
        missing_own, others = check_seeds(target, seeds, own_seeds)
        problems.extend(missing_own)
        stale.extend(others)

    packs = {p.stem: p.read_bytes() for p in sorted((ROOT / "definitions").glob("*.def"))
             if p.stem != "default"}  # default.def is a copy of a pack
    examples = {p.parent.name: p.read_bytes() for p in sorted((ROOT / "examples").glob("*/*.c"))}
    small_definitions = [d.encode("utf-8") for d in SMALL_DEFINITIONS]
    # The definition file's own format is UTF-16LE with a byte-order mark.
    small_definitions += [utf16le(d) for d in SMALL_DEFINITIONS[:2]]  # the mark comes along
    packs_utf16 = [b"\xFF\xFE" + utf16le(p.decode("utf-8-sig")) for p in packs.values()]

    definitions = [bytes([UTF8]) + d for d in list(packs.values()) + packs_utf16]
    own_definitions = [bytes([selector]) + d for d in small_definitions for selector in (C, UTF8)]
    definitions += own_definitions
    seeds_of("definition", definitions, own_definitions)

    own_decoder = [bytes([selector, piece]) + data
                   for data in DECODER_BYTES
                   for selector, piece in ((C, 0), (UTF8, 0), (UTF8, 2), (CP1251, 5), (CP932, 1))]
    decoder = own_decoder + [bytes([UTF8, 7]) + example for example in examples.values()]
    for language, codec, selector in (("ru", "cp1251", CP1251), ("ja", "cp932", CP932)):
        if (text := encoded(examples[language], codec)) is not None:
            decoder.append(bytes([selector, 3]) + text)
    seeds_of("decoder", decoder, own_decoder)

    # Each pack with its own example; the Russian and Japanese ones also in
    # their code pages, named on line 2 of the definitions.
    translate = [bytes([UTF8, 6]) + part(pack) + examples[language]
                 for language, pack in packs.items() if language in examples]
    for language, codec, selector, locale in (("ru", "cp1251", CP1251, "ru_RU.CP1251"),
                                              ("ja", "cp932", CP932, ".932")):
        text = encoded(examples[language], codec)
        lines = packs[language].split(b"\n")
        lines[1] = locale.encode()
        if text is not None:
            translate.append(bytes([selector, 6]) + part(b"\n".join(lines)) + text)
    sources = [s.encode("utf-8") for s in SMALL_SOURCES]
    own_translate = [bytes([UTF8, 0]) + part(definition) + source
                     for definition in small_definitions[:3] for source in sources]
    own_translate.append(bytes([C, 3]) + part(small_definitions[1]) + b"ab cd x\xFF")
    # Findings, kept as seeds: a zero unit inside comments.
    for source in (b"//\x00\xD1\x87", b"/* \x00/ \xD1\x87 */ \xD1\x87"):
        own_translate.append(bytes([UTF8, 6]) + part(small_definitions[0]) + source)
    # A double-byte input scaled to a line of quotes between letters, which
    # decoded the line again for each quote (a timeout).
    own_translate.append(b'\xf8\x00 \x00\x00\xbb\x00ire\xd0#m\x00\x00CP\n#\xd0\xb2\xd0\xba\xd0#marni\n.A"f"\'\xd0\xb2')
    seeds_of("translate", translate + own_translate, own_translate)

    launcher = launcher_seeds()
    seeds_of("launcher", launcher, launcher)

    lsp = lsp_seeds()
    seeds_of("lsp", lsp, lsp)

    if not check:
        return 0
    for line in problems + stale:
        print(f"make_corpus.py: {line}")
    if problems:
        print("make_corpus.py: the seeds are out of date; rerun fuzz/make_corpus.py")
        return 1
    if stale:
        print("make_corpus.py: check skipped: the seeds of the packs and examples are out of date; "
              "rerun fuzz/make_corpus.py")
        return 77
    print("make_corpus.py: the seeds are up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
