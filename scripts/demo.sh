#!/usr/bin/env bash
# Builds kw53 and runs it on a fresh sample data root: the sample store is
# installed, looked at, stamped and set back to its defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh default >/dev/null
kw53="$PWD/build/default/bin/kw53"
data="$PWD/build/demo-data"
rm -rf "$data"
export KW53_DATA="$data"

run() { echo "\$ kw53 $*"; "$kw53" "$@"; echo; }

run version
run init --sample
run model list
run store list
run path mainte
run path default
run name 36
run logo-name 3
run pgm info "$("$kw53" path mainte)/FILE004P.TXT"
mainte="$("$kw53" path mainte)"
echo "file 36, record 1 before and after the stamp (seconds, minutes, hours, day, month, year in BCD):"
sed -n 4p "$mainte/FILE036P.TXT"
run stamp
sed -n 4p "$mainte/FILE036P.TXT"
echo
run diff 36 "$("$kw53" path default)/FILE036P.TXT" "$("$kw53" path mainte)/FILE036P.TXT"
run defaults all --overwrite
run defaults all --overwrite --oes
cmp "$("$kw53" path default)/FILE036P.TXT" "$("$kw53" path mainte)/FILE036P.TXT" &&
  echo "file 36 is back to its default, byte for byte"
