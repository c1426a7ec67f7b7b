#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
# The benchmark programs are built as well (not run), so that a change that
# breaks one fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${KAIKEI_TEST_BUILD:-build/test}
JOBS=${KAIKEI_JOBS:-$(nproc)}
WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAIKEI_SANITIZE=ON \
      -DKAIKEI_WERROR="$WERROR" -DKAIKEI_TESTS=ON -DKAIKEI_BENCH=ON >/dev/null
# A header that arrives through a merge is not among automoc's recorded
# dependencies, so automoc would not run for it; running it again costs seconds.
find "$BUILD" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$BUILD" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD" && ctest --output-on-failure -j "$JOBS" "$@"
