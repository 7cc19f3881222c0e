#!/bin/sh
# Fuzzes the game's file readers: builds the fuzz targets with clang, libFuzzer
# and the address and undefined-behaviour sanitizers in build-fuzz/, then runs
# each for the given number of seconds (default 60).
#
#   sh scripts/fuzz.sh [seconds per target]
#
# FUZZ_READERS  the readers to fuzz (default: level save options solution replay)
# FUZZ_JOBS     how many fuzzers run at once (default 2; the machine is shared)
#
# The corpora grow in build-fuzz/corpus/<reader>/ from one run to the next and
# start from the shipped levels and solutions and from generated saved games,
# options and record files. What a run finds (crash-*, timeout-*, oom-*, leak-*)
# is left in build-fuzz/findings/<reader>/; minimise it with
#   build-fuzz/fuzz_<reader> -minimize_crash=1 -runs=10000 <file>
# and keep the small case in tests/fuzz/regressions/<reader>/, which the unit
# tests replay.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-60}
READERS=${FUZZ_READERS:-"level save options solution replay"}
JOBS=${FUZZ_JOBS:-2}
CXX_FUZZ=${CXX_FUZZ:-clang++-14}
OUT=$ROOT/build-fuzz

if ! command -v "$CXX_FUZZ" >/dev/null 2>&1; then
  echo "fuzz.sh needs $CXX_FUZZ (Debian: apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 2
fi

LAUNCHER=""
command -v ccache >/dev/null 2>&1 && LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX_FUZZ" $LAUNCHER \
  -DMIRVOK_FUZZ=ON -DMIRVOK_TESTS=OFF >/dev/null
TARGETS="make_seeds"
for r in $READERS; do TARGETS="$TARGETS fuzz_$r"; done
# Half the cores: the machine is shared.
JOBS_BUILD=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
for t in $TARGETS; do cmake --build "$OUT" -j"$JOBS_BUILD" --target "$t" >/dev/null; done

export LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"

for r in $READERS; do
  mkdir -p "$OUT/corpus/$r" "$OUT/seeds/$r" "$OUT/findings/$r" "$OUT/logs"
  case $r in
    level) find data/levels -maxdepth 1 -type f -exec cp {} "$OUT/seeds/$r/" \; ;;
    replay) cp data/level_tests/* "$OUT/seeds/$r/" ;;
    *) "$OUT/make_seeds" "$r" "$OUT/seeds/$r" 2>/dev/null ;;
  esac
done

# A fuzzer stops at its first finding: it is started again (the corpus kept)
# until its time is spent, at most 20 times.
run_one() {
  r=$1
  # The entries' temporary files stay inside the build folder, whatever happens.
  export TMPDIR="$OUT/tmp/$r"
  rm -rf "$TMPDIR"
  mkdir -p "$TMPDIR"
  total=0
  end=$(($(date +%s) + SECONDS_EACH))
  : >"$OUT/logs/$r.log"
  for attempt in $(seq 1 20); do
    left=$((end - $(date +%s)))
    [ "$left" -gt 0 ] || break
    "$OUT/fuzz_$r" -max_total_time="$left" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
      -print_final_stats=1 -artifact_prefix="$OUT/findings/$r/" "$OUT/corpus/$r" "$OUT/seeds/$r" \
      >"$OUT/logs/$r.last" 2>&1 || true
    cat "$OUT/logs/$r.last" >>"$OUT/logs/$r.log"
    # A run that ends on a finding prints no final stats: count its last "#N".
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/logs/$r.last" | tail -1)
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$OUT/logs/$r.last" | tail -1)
    total=$((total + ${runs:-0}))
  done
  rm -f "$OUT/logs/$r.last"
  found=$(find "$OUT/findings/$r" -type f | wc -l)
  echo "$r: $total cases run, $found findings in build-fuzz/findings/$r/ (log: build-fuzz/logs/$r.log)"
}

running=0
for r in $READERS; do
  run_one "$r" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait
    running=0
  fi
done
wait
