#!/usr/bin/env bash
# Sets up, builds optimised, lays out the program folder and starts the program in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${KAIKEI_RUN_BUILD:-build/release}
PROGRAM_DIR=${KAIKEI_PROGRAM_DIR:-$PWD/run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAIKEI_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
bash scripts/layout.sh "$BUILD" "$PROGRAM_DIR"
cd "$PROGRAM_DIR"
exec ./zebQ3P7 "$@"
