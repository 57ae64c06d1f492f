#!/usr/bin/env bash
# Captures the compilers' own output on the mirror of main.c and точка.h,
# the seeds of the launcher target's diagnostics and dependency files:
#
#   fuzz/launcher/capture.sh BUILD_DIR     (BUILD_DIR holds src/launcher/xlatsrc-cc)
#
# The files are translated once by xlatsrc-cc --keep, then GCC 12 and
# Clang 14 run on the kept mirror directly. In what is written to
# fuzz/launcher/captured/, the temporary directory is "@@": the target puts
# its own directory there (the sources in @@/s, the mirror in @@/m).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
launcher=$(cd "$1" && pwd)/src/launcher/xlatsrc-cc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/s" "$here/captured"
cp "$here/main.c" "$here/точка.h" "$work/s/"
export LC_ALL=C.UTF-8
defs=$here/../../definitions/ru.def
# The absolute form (sources named by absolute paths) and the relative one.
"$launcher" --def "$defs" --keep "$work/m" gcc-12 -c "$work/s/main.c" -o "$work/a.o" >/dev/null 2>&1 || true
(cd "$work/s" && "$launcher" --def "$defs" --keep "$work/m" gcc-12 -c main.c -o "$work/r.o" >/dev/null 2>&1 || true)
abs=$work/m/abs$work/s/main.c
rel=$work/m/rel$work/s/main.c

placeholders() { sed "s|$work|@@|g"; }
diagnostics() {  # NAME COMPILER ARG...
    local name=$1
    shift
    "$@" -c "$abs" -o "$work/x.o" 2>&1 >/dev/null | placeholders >"$here/captured/$name.txt" || true
}
diagnostics gcc gcc-12 -Wall
diagnostics gcc-colour gcc-12 -Wall -fdiagnostics-color=always
diagnostics gcc-bytes gcc-12 -Wall -Wextra -fdiagnostics-column-unit=byte -fno-diagnostics-show-line-numbers
diagnostics gcc-origin gcc-12 -fdiagnostics-column-origin=0 -ftabstop=4 -fno-diagnostics-show-labels
diagnostics clang clang-14 -Wall
diagnostics clang-colour clang-14 -Wall -fcolor-diagnostics
diagnostics clang-parseable clang-14 -fdiagnostics-parseable-fixits -fdiagnostics-print-source-range-info

dependencies() {  # NAME SOURCE COMPILER ARG...
    local name=$1 source=$2
    shift 2
    "$@" -E "$source" -o /dev/null -MF "$work/x.d" >/dev/null 2>&1 || true
    placeholders <"$work/x.d" >"$here/captured/$name.d"
}
dependencies gcc-abs "$abs" gcc-12 -MD -MT "$work/a.o"
dependencies gcc-rel "$rel" gcc-12 -MMD -MP -MT a.o -MQ 'lib$(X).o'
dependencies clang-abs "$abs" clang-14 -MD -MP -I "$work/m/abs$work/s"
