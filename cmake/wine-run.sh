#!/bin/sh
# Runs a Windows program of the build under wine:
#     wine-run.sh STATE_DIR [--dll-dir DIR]... PROGRAM [ARGUMENT...]
#
# STATE_DIR holds the build's own wine prefix, made on first use, so that no
# test depends on the user's wine configuration. wine derives the ANSI code
# page of its processes from the Unix locale's name (hi_IN: UTF-8, ru_RU: 1251)
# and its Unix charset from the locale's data, so STATE_DIR/locales holds
# locale names that all lead to the C.UTF-8 data: whatever code page a name
# selects, file names and arguments stay UTF-8 on the Unix side. The programs
# run with the UTF-8 ANSI code page; a test that needs another one starts its
# child through the Unix side with another of these names
# (tests/support/process_windows.cpp).
set -eu
state=$(mkdir -p "$1" && cd "$1" && pwd)
shift
# Directories of DLLs to find through the Windows search path, as wine's
# drive Z: names the Unix root.
dll_path=
while [ $# -ge 2 ] && [ "$1" = --dll-dir ]; do
    dll_path="$dll_path${dll_path:+;}Z:$(printf '%s' "$2" | tr / '\\')"
    shift 2
done

utf8_data=
for candidate in /usr/lib/locale/C.utf8 /usr/lib/locale/C.UTF-8; do
    if [ -d "$candidate" ]; then utf8_data=$candidate; break; fi
done
if [ -z "$utf8_data" ]; then
    echo "wine-run.sh: no C.UTF-8 locale data in /usr/lib/locale" >&2
    exit 1
fi
mkdir -p "$state/locales"
# Concurrent runs may race to make the link; one of them wins.
[ -e "$state/locales/hi_IN.UTF-8" ] || ln -s "$utf8_data" "$state/locales/hi_IN.UTF-8" 2>/dev/null || true

for variable in LANG LANGUAGE LC_CTYPE LC_MESSAGES LC_COLLATE LC_NUMERIC LC_TIME LC_MONETARY; do
    unset "$variable"
done
export WINEPREFIX="$state/prefix" WINEDEBUG=-all LOCPATH="$state/locales" LC_ALL=hi_IN.UTF-8
export WINEPATH="$dll_path"
export XLATSRC_C_UTF8_DATA="$utf8_data"

# Making a prefix takes a while and talks a lot; the first run does it
# quietly while any others wait for it.
if [ ! -e "$state/prefix-ready" ]; then
    if mkdir "$state/prefix-lock" 2>/dev/null; then
        "${WINE:-wine}" wineboot --init >/dev/null 2>&1 || true
        touch "$state/prefix-ready"
        rmdir "$state/prefix-lock"
    else
        waited=0
        while [ ! -e "$state/prefix-ready" ] && [ $waited -lt 300 ]; do
            sleep 1
            waited=$((waited + 1))
        done
    fi
fi

# Under a parallel test run wine now and then ends at once with a failure
# status, before the program has written a byte: the program never ran, and
# is started again. Every program of the build says something when it fails,
# so a failure in silence is always such a start.
output=$(mktemp "$state/output.XXXXXX")
errors=$(mktemp "$state/errors.XXXXXX")
trap 'rm -f "$output" "$errors"' EXIT
attempt=1
while :; do
    status=0
    "${WINE:-wine}" "$@" >"$output" 2>"$errors" || status=$?
    if [ $status -eq 0 ] || [ -s "$output" ] || [ -s "$errors" ] || [ $attempt -eq 3 ]; then break; fi
    echo "wine-run.sh: wine ended with status $status before $1 wrote anything; starting it again" >&2
    attempt=$((attempt + 1))
done
cat "$output"
cat "$errors" >&2
exit $status
