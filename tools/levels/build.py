#!/usr/bin/env python3
"""Builds the game's level files from tools/levels/src.

Each level is src/<name>.txt: the header line (name, optional "[tileset]"),
an author line when the header starts with "**", 24 board rows of 32 level
characters (64 for a wide level, whose header starts with "*"), then any
connection lines "{u(x,y), g(x,y)}". Its solution is src/<name>.moves: one line
of U D L R and blanks (a blank waits a turn). A level with a second exit may
have src/<name>.<way>.moves too, tested as data/level_tests/<name>_<way>.

Writes data/levels/<name> (the level) and data/level_tests/<name> (the level
followed by its moves, which the tests replay to the end). Names in a sub
folder ("user/level1") keep it. Checks the board size and that names are unique.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SRC = os.path.join(HERE, "src")
LEVELS = os.path.join(ROOT, "data", "levels")
TESTS = os.path.join(ROOT, "data", "level_tests")
MOVE_CHARS = set("UDLR ")


def fail(msg):
    sys.exit("build.py: " + msg)


def parse(name, text):
    lines = text.split("\n")
    header = lines[0]
    wide = header.startswith("*")
    author = header.startswith("**")
    body = lines[2:] if author else lines[1:]
    rows = body[:24]
    if len(rows) < 24:
        fail(name + ": fewer than 24 board rows")
    width = 64 if wide else 32
    for i, row in enumerate(rows):
        if len(row) != width:
            fail("%s: row %d has %d characters, not %d" % (name, i + 1, len(row), width))
        if row.startswith("{"):
            fail("%s: row %d starts with '{' and would read as a connection line" % (name, i + 1))
        if row and row[0] in "UDLR" and set(row) <= MOVE_CHARS:
            fail("%s: row %d reads as a line of moves" % (name, i + 1))
    title = header.lstrip("*").split("[")[0]
    return title, wide


def main():
    names = {}
    written = []
    for dirpath, _, files in os.walk(SRC):
        for f in sorted(files):
            if not f.endswith(".txt"):
                continue
            rel = os.path.relpath(os.path.join(dirpath, f), SRC)[:-4]
            with open(os.path.join(SRC, rel + ".txt"), newline="") as fh:
                text = fh.read()
            if not text.endswith("\n"):
                text += "\n"
            title, _ = parse(rel, text)
            if title in names and not rel.startswith("menu") and not rel.startswith("level0"):
                fail("%s and %s share the name %r" % (names[title], rel, title))
            names[title] = rel
            target = os.path.join(LEVELS, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if rel != "secret":  # the secret level ships as a saved game (make_secret)
                with open(target, "w", newline="") as out:
                    out.write(text)
            # <name>.moves is the level's solution; <name>.<way>.moves are further
            # solutions of the same level (another exit), tested as <name>_<way>.
            solutions = [(rel + ".moves", rel)]
            prefix = os.path.basename(rel) + "."
            for extra in sorted(os.listdir(dirpath)):
                if extra.startswith(prefix) and extra.endswith(".moves") and extra.count(".") == 2:
                    way = extra[len(prefix):-len(".moves")]
                    solutions.append((os.path.join(os.path.dirname(rel), extra), rel + "_" + way))
            for moves_rel, test_name in solutions:
                moves_path = os.path.join(SRC, moves_rel)
                if not os.path.exists(moves_path):
                    continue
                with open(moves_path) as fh:
                    moves = fh.read().rstrip("\n")
                if not moves or not set(moves) <= MOVE_CHARS or moves[0] not in "UDLR":
                    fail(moves_rel + ": the line must start with U, D, L or R and hold only moves")
                os.makedirs(TESTS, exist_ok=True)
                with open(os.path.join(TESTS, test_name.replace("/", "_")), "w", newline="") as out:
                    out.write(text + moves + "\n")
            written.append(rel)
    print("built %d levels: %s" % (len(written), " ".join(written)))


if __name__ == "__main__":
    main()
