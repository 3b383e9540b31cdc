#!/usr/bin/env bash
# Builds kw53 and runs it: its help and its version.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh default >/dev/null
kw53=build/default/bin/kw53
set -x
"$kw53" --help
"$kw53" version
