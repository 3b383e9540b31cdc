#!/usr/bin/env bash
# Checks the built libraries against the layer order and the export rule:
#   - each library needs exactly the system libraries below it that it
#     declares (KW53BS needs KW53crp, and neither KW53txt nor KW53csv);
#   - each library exports its own classes (names starting with C), the
#     exported function DoModalGeneralTab, and the standard library's
#     template code its interfaces instantiate (an unoptimised build also
#     keeps the standard library's own function templates, which nm shows
#     behind their return type); nothing of the frame. The
#     type information of class pointers it catches (CException*) is
#     exported too: the C++ runtime matches exceptions across libraries by it.
# Usage: check-libraries.sh <lib folder>
set -euo pipefail
lib_dir="$1"
status=0

needed() { readelf -d "$lib_dir/lib$1.so" | sed -n 's/.*Shared library: \[lib\(.*\)\.so\]/\1/p'; }

expect_needs() {
  local lib="$1"; shift
  local have; have=" $(needed "$lib" | tr '\n' ' ') "
  for want in "$@"; do
    if [[ "$want" == !* ]]; then
      if [[ "$have" == *" ${want#!} "* ]]; then echo "FAIL: lib$lib.so needs lib${want#!}.so"; status=1; fi
    elif [[ "$have" != *" $want "* ]]; then
      echo "FAIL: lib$lib.so does not need lib$want.so"; status=1
    fi
  done
}

expect_needs KW53txt KW53rdl KW53CmnCls KW53brc KW53ini '!KW53csv' '!KW53crp' '!KW53BS'
expect_needs KW53csv KW53txt KW53rdl KW53CmnCls KW53brc KW53ini KW53ScsvUni '!KW53crp' '!KW53BS'
expect_needs KW53crp KW53txt KW53csv KW53rdl KW53CmnCls KW53brc KW53ini KW53C_Cnvw_tl '!KW53BS' '!KW53ScsvUni'
expect_needs KW53BS KW53crp KW53CmnCls KW53rdl KW53brc '!KW53txt' '!KW53csv' '!KW53ini' '!KW53C_Cnvw_tl'

for lib in KW53txt KW53csv KW53crp KW53BS; do
  bad=$(nm -D --defined-only -C "$lib_dir/lib$lib.so" | cut -d' ' -f3- |
        grep -v -E '^((typeinfo( name)?|vtable|VTT|construction vtable) for |guard variable for )?(std::|__gnu_cxx::|C[A-Za-z0-9_]+(::|<|\*|$)|DoModalGeneralTab\b)' |
        grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' |
        grep -v -E '^[a-z][a-z ]*\*? std::' || true)
  if [[ -n "$bad" ]]; then
    echo "FAIL: lib$lib.so exports more than its classes:"; printf "%s\n" "$bad" | head -20 | sed "s/^/  /"; status=1
  fi
done
[[ $status -eq 0 ]] && echo "libraries: layer order and exports as declared"
exit $status
