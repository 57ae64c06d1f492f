"""What the generators in tools/ share: the generated text goes to standard
output, or, with --check FILE, is compared with the committed FILE.

A check exits with status 1 when the committed file is not what the
generator makes now, and with status 77 (CTest's SKIP_RETURN_CODE for these
checks), after a line saying why, where this machine lacks the pinned data
the committed file was made from: another Python, another Unicode edition.
"""
import re
import sys

SKIPPED = 77


def split_check(argv):
    """(path to check or None, the other arguments) from the command line."""
    if argv[:1] == ["--check"]:
        if len(argv) < 2:
            sys.exit("--check needs the committed file")
        return argv[1], argv[2:]
    return None, argv


def committed_version(path, pattern):
    """The version that `pattern` (one group) finds on the first line of the committed file, or None."""
    with open(path, encoding="utf-8") as committed:
        match = re.search(pattern, committed.readline())
    return match.group(1) if match else None


def skip(script, reason):
    print(f"{script}: check skipped: {reason}")
    sys.exit(SKIPPED)


def write_or_check(script, text, check_path):
    if check_path is None:
        sys.stdout.write(text)
        return
    with open(check_path, encoding="utf-8") as committed:
        if committed.read() != text:
            sys.exit(f"{script}: {check_path} is out of date; rerun the generator")
    print(f"{script}: {check_path} is up to date")
