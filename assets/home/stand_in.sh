#!/bin/sh
# Stands in for a program of the suite in the demo home (tivro.exe, vurn.exe,
# kelvo.exe are copies of this file): tells which one was started and with
# which command tail, and on a terminal waits for a key, so that the user
# sees the hand-over happen; then ends without error.
printf '%s wurde gestartet (Befehlszeile: "%s")\n' "${0##*/}" "$*"
if [ -t 0 ] && [ -t 1 ]; then
  printf 'Weiter mit einer beliebigen Taste ...'
  saved=$(stty -g)
  stty -icanon -echo min 1 time 0
  dd bs=1 count=1 >/dev/null 2>&1
  stty "$saved"
  printf '\n'
fi
exit 0
