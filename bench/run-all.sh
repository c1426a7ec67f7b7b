#!/usr/bin/env bash
# Builds the benchmark programs (optimised), makes the standard data sets with
# the generator once, runs every benchmark of the speed targets and prints one
# table: path, median, range, peak memory, target.
#
#   bench/run-all.sh [--runs N] [--only TEXT] [--no-build]
#
#   --runs N     timed runs of each benchmark (default 5; the 1,000,000-line
#                roll-over takes at most 3)
#   --only TEXT  only the rows whose path contains TEXT
#   --no-build   use the programs already built
#
# Environment: KAIKEI_BENCH_ROOT (data sets and logs, default /tmp/kaikei-bench),
# KAIKEI_BENCH_BUILD (build folder, default build/bench), KAIKEI_JOBS (build
# jobs, default 4). The data sets are kept below the root and made again only
# when missing; each benchmark copies what it writes to. The log of every
# benchmark is kept in <root>/logs.
set -euo pipefail
cd "$(dirname "$0")/.."

ROOT=${KAIKEI_BENCH_ROOT:-/tmp/kaikei-bench}
BUILD=${KAIKEI_BENCH_BUILD:-build/bench}
JOBS=${KAIKEI_JOBS:-4}
RUNS=5
ONLY=
BUILD_FIRST=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --only) ONLY=$2; shift 2 ;;
    --no-build) BUILD_FIRST=0; shift ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-all.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

if [ "$BUILD_FIRST" = 1 ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAIKEI_SANITIZE=OFF \
        -DKAIKEI_TESTS=OFF -DKAIKEI_BENCH=ON >/dev/null
  cmake --build "$BUILD" -j "$JOBS" >/dev/null
fi
BIN=$(cd "$BUILD/bench" && pwd)
mkdir -p "$ROOT/sets" "$ROOT/logs"
RESULTS="$ROOT/logs/results.tsv"
: >"$RESULTS"

echo "machine load before: $(uptime)"

# A data set of kaikei-datagen, made once: name, then its options.
data_set() {
  local name=$1; shift
  local dir="$ROOT/sets/$name"
  if [ ! -f "$dir/ready" ]; then
    rm -rf "$dir"
    echo "generating $name ..." >&2
    "$BIN/kaikei-datagen" "$@" "$dir" >&2
    touch "$dir/ready"
  fi
  echo "$dir"
}

wanted() { [ -z "$ONLY" ] || [[ "$1" == *"$ONLY"* ]]; }

log_of() { echo "$ROOT/logs/$(echo "$1" | tr -c 'A-Za-z0-9\n' '-' | tr -s '-').log"; }

# Files the "@result" line of a label in a log under a path: path, label,
# target, log.
result() {
  local path=$1 label=$2 target=$3 log=$4
  local line
  line=$(grep -P "^@result\t\Q$label\E\t" "$log" 2>/dev/null | tail -1 || true)
  if [ -z "$line" ]; then
    printf '%s\tno result\t\t\t\t%s\n' "$path" "$target" >>"$RESULTS"
  else
    echo "$line" | awk -F'\t' -v p="$path" -v t="$target" \
      'BEGIN{OFS="\t"} {print p, $3, $4, $5, $6, t}' >>"$RESULTS"
  fi
}

# Runs a benchmark into the log of its path and files its result: path,
# label, target, then the command.
bench() {
  local path=$1 label=$2 target=$3; shift 3
  wanted "$path" || return 0
  local log
  log=$(log_of "$path")
  echo "running: $path" >&2
  local status=0
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" != 0 ]; then
    echo "  exit status $status, see $log" >&2
    # A program that fails after its runs keeps its figures, marked.
    grep -qP "^@result\t\Q$label\E\t" "$log" && path="$path [exit status $status]"
  fi
  result "$path" "$label" "$target" "$log"
}

# A further result of the benchmark run for another path: path, label,
# target, the path whose log holds it.
also() {
  wanted "$4" || return 0
  result "$1" "$2" "$3" "$(log_of "$4")"
}

# A ratio line of the process benchmark: path, target, the path whose log
# holds it, the ratio's name.
ratio() {
  local path=$1 target=$2
  wanted "$3" || return 0
  local value
  value=$(grep -P "^@ratio\t\Q$4\E\t" "$(log_of "$3")" 2>/dev/null | cut -f3 || true)
  printf '%s\t%s\t\t\t-1\t%s\n' "$path" "${value:-no result}" "$target" >>"$RESULTS"
}

AGG="$ROOT/aggregation"
if wanted "start to main menu" || wanted "whole process" || wanted "internal transactions"; then
  # The aggregation benchmark makes its standard data sets below AGG once.
  bench "trial balance, 1,000,000 lines (for reference)" "trial balance input-1M" "" \
    "$BIN/kaikei-bench-aggregation" --root "$AGG" --only input-1M --repeat "$RUNS"
  "$BIN/kaikei-bench-aggregation" --root "$AGG" --only input-100k --repeat 1 >/dev/null
fi

bench "start to main menu, 1,000,000-line data set" "start to main menu" "≤ 0.3 s" \
  "$BIN/kaikei-bench-process" --program "$AGG/input-1M" --runs "$RUNS" --unclean
also "start to main menu after an unclean end, 1,000,000 lines" \
  "start to main menu after an unclean end" "≤ 0.3 s" "start to main menu, 1,000,000-line data set"

bench "whole process, 100,000-line department" "whole process" "" \
  "$BIN/kaikei-bench-process" --program "$AGG/input-100k" --runs "$RUNS" --ledger-cli
also "ledger-cli bal, the same journal" "ledger-cli bal" "" "whole process, 100,000-line department"
ratio "whole process / ledger-cli, 100,000-line department" "≤ 0.2" \
  "whole process, 100,000-line department" "whole process / ledger-cli"
ratio "the same, by processor time" "" \
  "whole process, 100,000-line department" "whole process / ledger-cli, processor time"
also "whole process, 100,000-line department, after a write to the data set" \
  "whole process after a write to the data set" "" "whole process, 100,000-line department"
ratio "the same / ledger-cli" "" \
  "whole process, 100,000-line department" "whole process after a write to the data set / ledger-cli"

if wanted "first ledger"; then
  D1M=$(data_set d1-1M --departments 1 --lines 1000000)
  bench "first ledger of one account after a trial balance, 1,000,000 lines" \
    "first ledger of one account after a trial balance" "≤ 0.3 s" \
    "$BIN/kaikei-bench-first-ledger" --lines 1000000 --data-set "$D1M" --runs "$RUNS"
  also "the same, processor time of every thread" "first ledger: processor time" "" \
    "first ledger of one account after a trial balance, 1,000,000 lines"
  # The generated journal is stored in date order; a treasurer's has vouchers
  # entered late.
  bench "first ledger, one voucher of the account entered a month late" \
    "first ledger, one voucher entered late" "" \
    "$BIN/kaikei-bench-first-ledger" --lines 1000000 --data-set "$D1M" --runs "$RUNS" --late
fi

if wanted "ledgers of every account"; then
  D100K=$(data_set d1-100k --departments 1 --lines 100000)
  bench "ledgers of every account, 100,000 lines" "ledgers of every account" "≤ 0.5 s" \
    "$BIN/kaikei-bench-ledger" --lines 100000 --data-set "$D100K" --runs "$RUNS"
  also "batch print layout, 4,856 pages" "batch print: pages laid out" "≤ 2 s" \
    "ledgers of every account, 100,000 lines"
fi

if wanted "new fiscal year"; then
  D30=$(data_set d30-100k-2023 --departments 30 --lines 100000 --start 2023-04-01)
  bench "new fiscal year, 30 departments, 100,000 lines" "roll-over" "≤ 1 s" \
    "$BIN/kaikei-bench-rollover" --departments 30 --lines 100000 --data-set "$D30" --runs "$RUNS"
  D30M=$(data_set d30-1M-2023 --departments 30 --lines 1000000 --start 2023-04-01)
  bench "new fiscal year, 30 departments, 1,000,000 lines" "roll-over" "≤ 5 s" \
    "$BIN/kaikei-bench-rollover" --departments 30 --lines 1000000 --data-set "$D30M" \
    --runs "$(( RUNS < 3 ? RUNS : 3 ))"
fi

if wanted "voucher CSV import"; then
  D100K=$(data_set d1-100k --departments 1 --lines 100000)
  bench "voucher CSV import, 100,000 lines" "voucher CSV import" "≤ 1 s, ≤ 100 MB" \
    "$BIN/kaikei-bench-voucher-import" --lines 100000 --data-set "$D100K" --runs "$RUNS"
fi

bench "total of 30 departments, internal transactions excluded" \
  "trial balance total-30x100k-20pct-dept0 naitori" "≤ 0.3 s" \
  "$BIN/kaikei-bench-aggregation" --root "$AGG" --only total-30x100k --naitori 1 --repeat "$RUNS"

if wanted "consumption tax"; then
  D2019=$(data_set d1-100k-2019 --departments 1 --lines 100000 --start 2019-04-01)
  bench "consumption tax, 100,000 lines, work journal and tables" \
    "consumption tax: work journal and tables" "≤ 0.15 s" \
    "$BIN/kaikei-bench-tax" --lines 100000 --data-set "$D2019" --runs "$RUNS"
fi

if wanted "voucher save" || wanted "voucher list" || wanted "cash book:"; then
  # The entry screen's and the cash book's logic at 1,000,000 lines (one
  # series of numbers; the benchmark generates its own data set).
  SAVE="voucher save of the entry screen, 1,000,000 lines"
  SAVED_ONLY=$ONLY
  ONLY=
  bench "$SAVE" "  whole save" "≤ 0.05 s" \
    "$BIN/kaikei-bench-voucher-save" --lines 1000000 --runs "$RUNS"
  also "voucher list: one whole read" "  one read of the voucher list" "" "$SAVE"
  also "voucher list: entry opened on a new voucher" "  entry opening, new voucher shown" \
    "≤ 0.2 s" "$SAVE"
  also "voucher list: previous voucher" "  previous voucher" "≤ 0.05 s" "$SAVE"
  also "voucher list: next voucher" "  next voucher" "≤ 0.05 s" "$SAVE"
  also "cash book: its rows, busiest fund account, one month" "  its rows" "" "$SAVE"
  also "cash book: its four figures, computed in full (at its opening)" "  its four figures" "" "$SAVE"
  also "cash book: a save with its four figures (one amount changed by a yen)" \
    "  save with its four figures (one amount changed by a yen)" "≤ 0.05 s" "$SAVE"
  ONLY=$SAVED_ONLY
fi

if wanted "screens" || wanted "entry screen" || wanted "cash book" || wanted "ledger" ||
   wanted "trial balance:" || wanted "statements"; then
  # A large union: 1,000,000 lines over 30 departments, through the screens.
  # One benchmark gives every row of the block: all of them are shown.
  SAVED_ONLY=$ONLY
  ONLY=
  D30X1M=$(data_set d30-1M --departments 30 --lines 1000000)
  SCREENS="entry screen: first full paint, 1,000,000 lines, 30 departments"
  bench "$SCREENS" "entry screen: first full paint" "≤ 0.2 s" \
    "$BIN/kaikei-bench-screens" --program "$D30X1M" --runs "$RUNS"
  also "entry screen, clicked as the menu shows: first full paint" \
    "entry screen, clicked as the menu shows: first full paint" "" "$SCREENS"
  also "entry screen: code look-up (Enter on a code)" \
    "entry screen: code look-up (Enter on a code)" "≤ 0.05 s" "$SCREENS"
  also "entry screen: the account picker opened" \
    "entry screen: the account picker opened" "≤ 0.05 s" "$SCREENS"
  also "entry screen: save (F7) and the next voucher shown" \
    "entry screen: save (F7) and the next voucher" "≤ 0.05 s" "$SCREENS"
  also "entry screen: previous voucher (PageUp)" \
    "entry screen: previous voucher (PageUp)" "≤ 0.05 s" "$SCREENS"
  also "entry screen: next voucher (PageDown)" \
    "entry screen: next voucher (PageDown)" "≤ 0.05 s" "$SCREENS"
  also "cash book: first full paint" "cash book: first full paint" "≤ 0.2 s" "$SCREENS"
  also "cash book: save with its four figures (再計算)" \
    "cash book: save with its four figures (再計算)" "≤ 0.05 s" "$SCREENS"
  also "ledger: the account list after the period dialog" \
    "ledger: the account list" "" "$SCREENS"
  also "ledger: first full paint after the account is chosen" \
    "ledger: first full paint" "≤ 0.2 s" "$SCREENS"
  also "ledger, one voucher entered late: first full paint" \
    "ledger, one voucher entered late: first full paint" "≤ 0.2 s" "$SCREENS"
  also "ledger → 伝票の訂正: the voucher shown" \
    "ledger → 伝票の訂正: the voucher shown" "≤ 0.2 s" "$SCREENS"
  also "ledger → 伝票の訂正 → back: the ledger shown again" \
    "ledger → 伝票の訂正 → back: the ledger shown again" "≤ 0.2 s" "$SCREENS"
  also "trial balance: first full paint after the period dialog" \
    "trial balance: first full paint" "≤ 0.2 s" "$SCREENS"
  also "statements: first full paint after the period dialog" \
    "statements: first full paint" "≤ 0.2 s" "$SCREENS"
  ONLY=$SAVED_ONLY
fi

echo "machine load after:  $(uptime)"
echo
awk -F'\t' '
  function secs(v) { return v == "" ? "" : sprintf("%.3f", v) }
  BEGIN {
    printf "| %-66s | %-9s | %-15s | %-8s | %-16s |\n", "path", "median", "range", "peak", "target"
    printf "|%s|%s|%s|%s|%s|\n", "--------------------------------------------------------------------",
           "-----------", "-----------------", "----------", "------------------"
  }
  {
    median = $2; range = ""; peak = ""
    if ($2 ~ /^[0-9.]+$/) {
      if ($3 != "") { median = secs($2) " s"; range = secs($3) "-" secs($4) " s" }
      else median = sprintf("%.2f", $2)
    }
    if ($5 != "" && $5 >= 0) peak = sprintf("%.0f MB", $5)
    printf "| %-66s | %-9s | %-15s | %-8s | %-16s |\n", $1, median, range, peak, $6
  }' "$RESULTS"
