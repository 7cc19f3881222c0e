#!/bin/sh
# Runs a test program once with its tests in a random order, from an empty
# working folder and with an empty home folder, and fails when a test fails or
# when anything was left in either folder afterwards.
#
#   shuffled_clean_run.sh PROGRAM [ARGS...]
#
# The order's seed is printed; MIRVOK_TEST_SEED=N replays that order.
set -u
program="$1"
shift

seed="${MIRVOK_TEST_SEED:-}"
if [ -z "$seed" ]; then
    seed=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')
    seed=$((seed % 99999 + 1))
fi
echo "Shuffled run of $(basename "$program") with seed $seed (replay: MIRVOK_TEST_SEED=$seed)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/mirvok-clean-run-XXXXXX") || exit 1
mkdir "$scratch/home" "$scratch/work"
trap 'rm -rf "$scratch"' EXIT

status=0
(cd "$scratch/work" && HOME="$scratch/home" "$program" --gtest_shuffle --gtest_random_seed="$seed" "$@") || status=$?

for folder in home work; do
    left=$(cd "$scratch/$folder" && find . -mindepth 1 | head -20)
    if [ -n "$left" ]; then
        echo "The tests left files in the $folder folder:"
        echo "$left"
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "Shuffled run failed (seed $seed)"
fi
exit "$status"
