#!/bin/sh
# Turns a manual page written in scdoc into compressed roff:
#   make_man_page.sh SCDOC PAGE.scd PAGE.gz
# SOURCE_DATE_EPOCH, when set, dates the page. The man macros switch
# hyphenation back on after scdoc has turned it off, which breaks paths and
# options at line ends, so it goes off again after the title.
set -eu
scdoc=$1 source=$2 page=$3
"$scdoc" <"$source" | sed '/^\.TH /a .nh' >"$page.roff"
gzip -9nc "$page.roff" >"$page"
rm -f "$page.roff"
