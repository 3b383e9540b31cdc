#!/usr/bin/env bash
# Builds kw53 and shows its main job on a fresh sample data root: the
# register data of store 1 and store 2 are saved as CRP files, a record is
# changed, the saved file is opened back, and MAINTE is byte for byte what
# was saved; the Arabic texts of store 2 come back from the IBM 864 of the
# file as they were. Then file 4 goes out as a CSV file, a price is changed
# in it the way a spreadsheet saves it, and it comes back through the
# archive check; a CRZ file of ten price look-up records, a look into it,
# and requests that are refused with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh default >/dev/null
kw53="$PWD/build/default/bin/kw53"
# Short paths keep the output readable.
work="${TMPDIR:-/tmp}/kw53-demo"
rm -rf "$work"
mkdir -p "$work"
export KW53_DATA="$work/data"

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
section() { echo "== $*"; echo; }
# Every file of folder $1 is byte for byte the one in folder $2.
same_files() {
  local f
  for f in "$1"/*; do cmp "$f" "$2/$(basename "$f")" || return 1; done
  echo "every file of $2 is byte for byte the one saved ($(ls "$1" | wc -l) files)"
}

section "The sample data: store 1 (DEMO-REG) and store 2 (DEMO-REG-AR, Arabic texts)"
"$kw53" init --sample >/dev/null
run store list
mainte1="$("$kw53" path mainte)"
mainte2="$("$kw53" path mainte --store 2)"

section "Save both stores as CRP files"
run crp save "$work/store1.crp"
run store use 2
run crp save "$work/store2.crp"
run store use 1
cp -r "$mainte1" "$work/saved1"
cp -r "$mainte2" "$work/saved2"

section "Change one byte: the price of record 1 of file 4 (PLU), 0x32 -> 0x33"
plu="$mainte1/FILE004P.TXT"
sed -n 4p "$plu"
sed -i '4s/"00000032"/"00000033"/' "$plu"
sed -n 4p "$plu"
cmp "$work/saved1/FILE004P.TXT" "$plu" || true
echo

section "Open the saved file back: MAINTE is what was saved"
run crp open "$work/store1.crp"
same_files "$work/saved1" "$mainte1"
echo

section "Store 2: Arabic texts (Windows-1256 in MAINTE, IBM 864 in the CRP file)"
dept="$mainte2/FILE012P.TXT"
line="$(sed -n 4p "$dept")"
echo "department 1 before: $(iconv -f CP1256 -t UTF-8 <<<"$line")"
name="$(LC_ALL=C cut -d'"' -f2 <<<"$line" | LC_ALL=C sed 's/ *$//')"
if ! LC_ALL=C grep -qF "$name" "$work/store2.crp"; then
  echo "(store2.crp does not hold these Windows-1256 bytes: its texts are in IBM 864)"
fi
rm "$dept"
run store use 2
run crp open "$work/store2.crp"
echo "department 1 after:  $(sed -n 4p "$dept" | iconv -f CP1256 -t UTF-8)"
same_files "$work/saved2" "$mainte2"
echo

run store use 1

section "CSV: file 4 out, a price changed as a spreadsheet saves it, and back with the archive check"
run csv export 4 --file "$work/plu.csv"
cmp "$plu" "$work/plu.csv" && echo "plu.csv is byte for byte FILE004P.TXT"
sed -n 4p "$work/plu.csv"
# A spreadsheet drops the quotes no field needs and keeps the widths; the
# price of record 1 becomes 0x35.
sed -i 's/"//g; 4s/,00000032,/,00000035,/' "$work/plu.csv"
sed -n 4p "$work/plu.csv"
echo
run csv import 4 --file "$work/plu.csv" --check
echo "record 1 in MAINTE now:"
sed -n 4p "$plu"
echo

section "A CRZ file: file 4 limited to records 1 to 10, and what it holds"
run crz save "$work/ten.crz" --records 1-10
run crp info "$work/ten.crz"

section "Refused, with the reason"
refused crp open "$work/store2.crp"
refused crp save
# A name with a comma in a file without quotes: one field too many.
sed '5s/BROWN BREAD     /BROWN BREAD, BIG/' "$work/plu.csv" >"$work/bad.csv"
refused csv import 4 --file "$work/bad.csv"
