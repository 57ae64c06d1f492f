#!/bin/sh
# Writes the English template of the message catalogues, po/xlatsrc.pot (or
# the file given), from the sources: every string literal passed to
# translated() or said(). Data source: the sources; GNU gettext's xgettext.
set -eu
cd "$(dirname "$0")/.."
out=${1:-po/xlatsrc.pot}
find src -name '*.cpp' | LC_ALL=C sort | xargs xgettext --language=C++ --from-code=UTF-8 \
    --keyword= --keyword=translated --keyword=said --keyword=to_translate --sort-output --add-location=file \
    --package-name=xlatsrc --package-version=1.0 \
    --msgid-bugs-address="the xlatsrc issue tracker" --output="$out"
