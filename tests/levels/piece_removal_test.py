#!/usr/bin/env python3
"""One shipped level put to the test that good hand-made levels pass: replace a
piece by floor or by wall, and the level must become unsolvable or its shortest
solution clearly longer (for a piece that stands in the player's way, clearly
shorter counts too: it cost a detour or a wait). Every kind is tried as a whole
and, where a kind has several pieces, every piece on its own (tools/levels/
levelcheck.py says which). The shipped solutions must be the shortest the
solver proves.

  piece_removal_test.py LEVEL --solver PATH [--limit BOARDS] [--all] [--no-cache]

The solver's answers are kept in level-report-cache/ beside the solver (the
report's cache), under the level file's hash and the solver's: a rerun with
the same solver and level searches nothing again, and any change to either
searches afresh.

Levels in not_reworked.txt are skipped (exit 77) unless --all is given. A
variant that the solver cannot decide within the limit is named, not failed.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "levels"))

from levelcheck import Solver, judge, shipped_level  # noqa: E402

SKIP = 77
# Boards the solver may explore per search. Raise a level's limit here when its
# search needs more, and keep each level's test to a few minutes at most.
DEFAULT_LIMIT = 300000
# Level 20's lake as land: 47 moves instead of 75, after 1.2 million boards.
# Level 24's whirlpool: taken away (floor or open water), the shortest way is 41
# moves instead of 75, found after about five million boards (some 30 seconds
# with the solver's processes, a few minutes in one).
LIMITS = {20: 1500000, 24: 6000000}
# Levels whose shortest solution lies past any limit the test can afford
# (allowed only for a few of the last levels): only unsolvable variants count.
BEYOND_SEARCH = set()


def not_reworked():
    with open(os.path.join(HERE, "not_reworked.txt")) as fh:
        return {int(line) for line in fh if line.strip() and not line.startswith("#")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("level", type=int)
    ap.add_argument("--solver", required=True)
    ap.add_argument("--limit", type=int)
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--all", action="store_true", help="also test a level that is not reworked yet")
    ap.add_argument("--no-cache", action="store_true", help="search everything again")
    args = ap.parse_args()
    n = args.level
    if n in not_reworked() and not args.all:
        print("level %d is not reworked yet (tests/levels/not_reworked.txt)" % n)
        return SKIP
    cache = None if args.no_cache else os.path.join(os.path.dirname(os.path.abspath(args.solver)),
                                                     "level-report-cache")
    solver = Solver(args.solver, args.limit or LIMITS.get(n, DEFAULT_LIMIT), cache)
    level = shipped_level(n)
    j = judge(level, solver, args.jobs)
    faults = []
    base = j["base"]
    print("level %d %r: %s, %d boards" % (n, level.name, base["status"] + (
        " in %d" % base["length"] if base["status"] == "solved" else ""), base.get("boards", 0)))
    if base["status"] != "solved" and n not in BEYOND_SEARCH:
        faults.append("the solver does not prove a shortest solution (%s)" % base["status"])
    for way, answer, moves in j["exits"]:
        name = "the shipped solution" + (" by the %s stairs" % way if way else "")
        if moves is None:
            faults.append("%s is missing" % name)
        elif answer["status"] == "solved" and len(moves) != answer["length"]:
            faults.append("%s takes %d moves, the shortest %d: %s" % (
                name, len(moves), answer["length"], answer["moves"]))
    for label, word, results in j["tries"]:
        why = "; ".join("%s: %s" % (v, w) for v, _, _, w in results)
        print("  %-8s %s (%s)" % (word, label, why))
        if word == "idle":
            faults.append("%s does not matter (%s)" % (label, why))
    for f in faults:
        print("FAIL: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
