#!/usr/bin/env bash
# Builds everything and runs all tests through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh "$preset"
ctest --preset "$preset" -j"$(nproc)"
