#!/usr/bin/env bash
# Builds kw53 and runs it on a fresh sample data root: the sample store is
# installed, looked at, stamped and set back to its defaults, and two
# requests that cannot be done are refused with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh default >/dev/null
kw53="$PWD/build/default/bin/kw53"
data="$PWD/build/demo-data"
rm -rf "$data"
export KW53_DATA="$data"

# A command that must succeed (the script stops when it does not).
run() { echo "\$ kw53 $*"; "$kw53" "$@"; echo; }
# A command that must be refused: its reason and exit status are shown.
refused() {
  echo "\$ kw53 $*"
  local status=0
  "$kw53" "$@" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then echo "demo: kw53 $* was not refused" >&2; exit 1; fi
  echo "(exit status $status)"
  echo
}

run version
run init --sample
run model list
run store list
run path mainte
run path default
run name 36
run logo-name 3
mainte="$("$kw53" path mainte)"
default="$("$kw53" path default)"
run pgm info "$mainte/FILE004P.TXT"
echo "file 36, record 1 before and after the stamp (seconds, minutes, hours, day, month, year in BCD):"
sed -n 4p "$mainte/FILE036P.TXT"
run stamp
sed -n 4p "$mainte/FILE036P.TXT"
echo
run diff 36 "$mainte/FILE036P.TXT" "$default/FILE036P.TXT"
run defaults all --overwrite
run defaults all --overwrite --oes
cmp "$default/FILE036P.TXT" "$mainte/FILE036P.TXT" &&
  echo "file 36 is back to its default, byte for byte"
echo
refused stamp --store 2 --oes
refused defaults 5
