#!/usr/bin/env python3
"""Prints the difficulty table of the shipped levels as Markdown.

For each level: the shortest solution as the solver proves it (or that the
search ran past its limit), the shipped solution's length, the boards the
solver explored, the kinds of pieces on the board, the piece-removal test
(what was tried, what did not matter) and the share of the board in play.
Below the table: the medians of each part and the details of every piece
that does not matter yet.

  report.py [--level N]... [--limit BOARDS] [--jobs N] [--solver PATH]
            [--cache DIR | --no-cache] [--write] [--data DIR]

--write also records the figures in tools/levels/difficulty.tsv, which the
level-set test reads to check that the difficulty rises. Answers are cached
under the level file's hash (and the solver's), so a rerun after changing one
level searches that level only.
"""
import argparse
import os
import statistics
import sys

from levelcheck import DATA, HERE, ROOT, Solver, fnv1a, judge, shipped_level

sys.path.insert(0, os.path.join(ROOT, "tests", "levels"))
from piece_removal_test import LIMITS  # noqa: E402  (the levels whose test searches further)

RECORD = os.path.join(HERE, "difficulty.tsv")
PARTS = [(1, 6), (7, 12), (13, 18), (19, 24), (25, 30)]


def pct(x):
    return "%d %%" % round(100 * x)


def row(level, j):
    base = j["base"]
    if base["status"] == "solved":
        shortest = str(base["length"])
    elif base["status"] == "limit":
        shortest = "past limit"
    else:
        shortest = base["status"]
    shipped = []
    for way, answer, moves in j["exits"]:
        if moves is None:
            continue
        mark = ""
        if answer["status"] == "solved" and len(moves) != answer["length"]:
            mark = " (best %d)" % answer["length"]
        shipped.append(("%s: " % way if way else "") + "%d%s" % (len(moves), mark))
    idle = [label for label, word, _ in j["tries"] if word == "idle"]
    unproven = [label for label, word, _ in j["tries"] if word == "unproven"]
    kinds = sorted({label.split(" (")[0].replace("every ", "") for label, _, _ in j["tries"]})
    tried = "%d tries: %s" % (len(j["tries"]), ", ".join(kinds)) if j["tries"] else "nothing to try"
    if not idle and not unproven:
        result = "all matter"
    else:
        result = "; ".join(x for x in ("idle: " + ", ".join(idle) if idle else "",
                                       "unproven: " + ", ".join(unproven) if unproven else "") if x)
    open_, box = level.share()
    return "| %d | %s | %s | %s | %d | %s | %s | %s | %s / %s |" % (
        level.number, level.name, shortest, ", ".join(shipped) or "-", base.get("boards", 0),
        ", ".join(level.kinds_shown()), tried, result, pct(open_), pct(box))


def details(level, j):
    lines = []
    for label, word, results in j["tries"]:
        if word == "matters":
            continue
        parts = ["%s: %s" % (v, why) for v, _, _, why in results]
        lines.append("- level %d, %s %s: %s" % (level.number, label, word, "; ".join(parts)))
    return lines


def write_record(judged):
    """Keeps one line per level: number, file hash, shortest, boards, open, box."""
    rows = {}
    if os.path.exists(RECORD):
        with open(RECORD) as fh:
            for line in fh:
                if line.strip() and not line.startswith("#"):
                    rows[int(line.split("\t")[0])] = line.rstrip("\n")
    for level, j in judged:
        base = j["base"]
        open_, box = level.share()
        rows[level.number] = "\t".join([
            str(level.number), fnv1a(level.data),
            str(base["length"]) if base["status"] == "solved" else "-",
            str(base.get("boards", 0)), "%.3f" % open_, "%.3f" % box])
    with open(RECORD, "w") as fh:
        fh.write("# level\tfile hash (FNV-1a 64)\tshortest (- past the search limit)\tboards explored"
                 "\topen share\tbox share\n")
        fh.write("# written by tools/levels/report.py --write; read by the level-set test\n")
        for n in sorted(rows):
            fh.write(rows[n] + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--level", type=int, action="append", help="only this level (repeatable)")
    ap.add_argument("--limit", type=int, default=2000000,
                    help="boards the solver may explore (more where the level's test allows more)")
    ap.add_argument("--jobs", type=int, default=3, help="solver runs side by side (at most 3)")
    ap.add_argument("--solver", default=os.path.join(ROOT, "build", "solve"))
    ap.add_argument("--cache", default=os.path.join(ROOT, "build", "level-report-cache"))
    ap.add_argument("--no-cache", action="store_true")
    ap.add_argument("--write", action="store_true", help="record the figures in difficulty.tsv")
    ap.add_argument("--data", default=DATA, help="the data folder to read (an older checkout's, say)")
    args = ap.parse_args()
    if not os.path.exists(args.solver):
        sys.exit("report.py: no solver at %s (build the project first)" % args.solver)
    jobs = max(1, min(3, args.jobs))
    cache = None if args.no_cache else args.cache
    # The test's own limits belong to the levels as they ship, not to another data folder's.
    limits = LIMITS if os.path.abspath(args.data) == os.path.abspath(DATA) else {}
    numbers = args.level or list(range(1, 31))
    print("| # | level | shortest | shipped | boards | pieces | removal test | result | board (open / box) |")
    print("|---|---|---|---|---|---|---|---|---|")
    judged = []
    for n in numbers:
        level = shipped_level(n, os.path.abspath(args.data))
        solver = Solver(args.solver, max(args.limit, limits.get(n, 0)), cache)
        j = judge(level, solver, jobs)
        judged.append((level, j))
        print(row(level, j), flush=True)
    print()
    for first, last in PARTS:
        part = [(l, j) for l, j in judged if first <= l.number <= last]
        if not part:
            continue
        lengths = [j["base"]["length"] for _, j in part if j["base"]["status"] == "solved"]
        boards = [j["base"].get("boards", 0) for _, j in part]
        print("Levels %d-%d: median shortest %s, median boards %d%s." % (
            first, last, statistics.median(lengths) if lengths else "-", statistics.median(boards),
            "" if len(lengths) == len(part) else " (%d past the limit)" % (len(part) - len(lengths))))
    notes = [line for level, j in judged for line in details(level, j)]
    if notes:
        print("\nPieces that do not matter yet, or that the solver could not prove:\n")
        print("\n".join(notes))
    if args.write:
        write_record(judged)


if __name__ == "__main__":
    main()
