#!/bin/sh
# Stands in for a program of the suite in the demo home (tivro.exe, vurn.exe,
# kelvo.exe are copies of this file): tells which one was started and with
# which command tail, then ends without error.
printf '%s wurde gestartet (Befehlszeile: "%s")\n' "${0##*/}" "$*"
exit 0
