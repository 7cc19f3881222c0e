#!/bin/sh
# The solver's command line as the level tools use it: answers, exit codes,
# level variants, a level whose answer needs state no piece shows, and nothing
# left behind in the temporary folder.
#   sh solve_tool.sh <solve> <replay> <data folder>
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
SOLVE=$(absolute "$1")
REPLAY=$(absolute "$2")
DATA=$(cd "$3" && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The solver's private folders go here, to be counted.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

level="$work/corridor"
{
  echo "Corridor"
  echo "xxxxxxxx                        "
  echo "x@  c Hx                        "
  echo "xxxxxxxx                        "
  i=3
  while [ $i -lt 24 ]; do echo "                                "; i=$((i + 1)); done
} > "$level"

# expect <exit code> <last line pattern> <what> -- <arguments>
expect() {
  code=$1; pattern=$2; what=$3; shift 4
  "$SOLVE" "$@" > "$work/out" 2> "$work/err"
  got=$?
  [ "$got" -eq "$code" ] || fail "$what: exit $got, not $code ($(cat "$work/err"))"
  if [ -n "$pattern" ]; then
    tail -n 1 "$work/out" | grep -Eq "$pattern" || fail "$what: last line '$(tail -n 1 "$work/out")'"
  fi
}

expect 0 '^solved length=5 boards=[0-9]+ seconds=[0-9.]+$' "solved" -- "$level"
[ "$(head -n 1 "$work/out")" = "RRRRR" ] || fail "the moves: '$(head -n 1 "$work/out")'"
expect 0 '^solved length=5 ' "solved with waits" -- "$level" --waits --level 3
expect 1 '^unsolvable boards=[0-9]+ seconds=[0-9.]+$' "a wall in the way" -- "$level" --replace 4,2,x
expect 1 '^unsolvable ' "no stairs" -- "$level" --replace 7,2,x --replace 3,2,x
expect 0 '^solved length=2 ' "the stairs nearer" -- "$level" --replace 4,2,H --replace 5,2,x --replace 7,2,x
expect 2 '^limit boards=2 seconds=[0-9.]+ depth=1$' "the node limit" -- "$level" --max-nodes 2
expect 0 '' "shown moves that complete it" -- "$level" --show RRRRR
expect 1 '' "shown moves that do not" -- "$level" --show RR
for bad in "--replace 0,2,x" "--replace 33,2,x" "--replace 1,25,x" "--replace 2,2,xx" "--replace 2,2" \
           "--max-nodes 0" "--max-nodes x" "--level" "--show RQ" "--frobnicate"; do
  # shellcheck disable=SC2086
  expect 3 '' "refused: $bad" -- "$level" $bad
  [ -s "$work/err" ] || fail "refused without a message: $bad"
  [ -s "$work/out" ] && fail "refused but answered: $bad"
done
expect 3 '' "a missing level" -- "$work/no such level"
expect 3 '' "no arguments" --

# The state a piece does not show decides this level: its answer must replay.
expect 0 '^solved length=[0-9]+ ' "level 23" -- "$DATA/levels/level23" --level 23
moves=$(head -n 1 "$work/out")
{ cat "$DATA/levels/level23"; echo "$moves"; } > "$work/level23"
(cd "$DATA" && "$REPLAY" "$work/level23") > "$work/replayed" 2>&1
grep -q ": completed$" "$work/replayed" || fail "level 23's answer does not replay: $(cat "$work/replayed")"

left=$(ls -A "$TMPDIR")
[ -z "$left" ] || fail "left in the temporary folder: $left"

[ $failures -eq 0 ] && echo "all solver checks passed"
exit $failures
