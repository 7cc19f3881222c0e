#!/usr/bin/env python3
"""The level tools' own judgement: how a solver answer is read, when a variant
counts as mattering, which pieces are tried, and the board share."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "levels"))

import levelcheck  # noqa: E402
from levelcheck import Level, parse_answer, pieces_to_try, verdict  # noqa: E402


def tiny_level(rows, connections=(), header="Tiny"):
    """A level file of the given rows (placed at the top left), as a Level."""
    width = 64 if header.startswith("*") else 32
    board = [r.ljust(width) for r in rows] + [" " * width] * (24 - len(rows))
    fd, path = tempfile.mkstemp()
    with os.fdopen(fd, "w") as fh:
        fh.write(header + "\n" + "\n".join(board) + "\n" + "".join(c + "\n" for c in connections))
    try:
        return Level(path, 1)
    finally:
        os.unlink(path)


class ReadingAnswers(unittest.TestCase):
    def test_the_three_outcomes_and_a_wrong_exit_code(self):
        cases = [
            ("RR D\nsolved length=4 boards=12 seconds=0.01\n", 0, "solved", 12),
            ("unsolvable boards=80 seconds=0.2\n", 1, "unsolvable", 80),
            ("limit boards=1000 seconds=3\n", 2, "limit", 1000),
            ("solved length=4 boards=12 seconds=0.01\n", 1, "error", None),
            ("", 3, "error", None),
        ]
        for out, code, status, boards in cases:
            a = parse_answer(out, code)
            self.assertEqual(a["status"], status, out)
            if boards is not None:
                self.assertEqual(a["boards"], boards)
        # Waits are moves: a solution's blanks stay in its line.
        self.assertEqual(parse_answer(" R L\nsolved length=4 boards=3 seconds=0\n", 0)["moves"], " R L")


class Verdicts(unittest.TestCase):
    def test_clearly_longer_shorter_or_unsolvable(self):
        base = {"status": "solved", "length": 50}  # clearly means 5 moves here (10 %)
        solved = lambda n: {"status": "solved", "length": n}
        cases = [
            (solved(55), False, "matters"),
            (solved(54), False, "idle"),
            (solved(40), False, "idle"),      # a tool that was only in the way
            (solved(45), True, "matters"),    # an obstacle that cost a detour
            (solved(46), True, "idle"),
            ({"status": "unsolvable"}, False, "matters"),
            ({"status": "limit"}, False, "unproven"),
            ({"status": "limit", "depth": 55}, False, "matters"),
            ({"status": "error"}, True, "unproven"),
        ]
        for variant, shorter, word in cases:
            self.assertEqual(verdict(base, variant, shorter)[0], word, (variant, shorter))
        short = {"status": "solved", "length": 20}  # at least 4 moves on a short level
        self.assertEqual(verdict(short, solved(23), False)[0], "idle")
        self.assertEqual(verdict(short, solved(24), False)[0], "matters")
        past = {"status": "limit"}
        self.assertEqual(verdict(past, solved(30), False)[0], "unproven")
        self.assertEqual(verdict(past, {"status": "unsolvable"}, False)[0], "matters")
        # Nothing is learnt from a level that cannot be solved at all.
        self.assertEqual(verdict({"status": "unsolvable"}, {"status": "unsolvable"}, False)[0], "unproven")


class PiecesTried(unittest.TestCase):
    def test_kinds_pieces_fields_and_switched_blocks(self):
        level = tiny_level(["xxxxxxxxx",
                            "x@p p ffx",
                            "x lx mc x",
                            "xxxxxxHxx"], ["{u(3,3), u(4,3)}"])
        labels = [t[0] for t in pieces_to_try(level)]
        self.assertEqual(labels, ["every crate (2)", "crate (3,2)", "crate (5,2)", "every crumbling floor (2)",
                                  "lever (3,3)", "switched block (4,3)", "spider (6,3)"])
        tries = {t[0]: t for t in pieces_to_try(level)}
        self.assertEqual(tries["spider (6,3)"][2], ("floor",))
        self.assertEqual(tries["crate (3,2)"][2], ("floor", "wall"))
        # A switched block as wall must stay up whatever the lever does.
        self.assertEqual(level.replacement(4, 3, "x", "wall"), "O")
        self.assertEqual(level.replacement(3, 2, "p", "wall"), "x")

    def test_water_as_land_takes_what_floats_on_it(self):
        level = tiny_level(["xxxxxxxx",
                            "x@wrwWcx",
                            "x ww  Hx",
                            "xxxxxxxx"])
        tries = {t[0]: t for t in pieces_to_try(level)}
        lake = tries["every water (4) and what floats on it (2)"]
        self.assertEqual(lake[2], ("floor",))
        self.assertEqual(lake[4], [(3, 2, "w"), (4, 2, "r"), (5, 2, "w"), (6, 2, "W"), (3, 3, "w"), (4, 3, "w")])
        # The raft and the whirlpool are still tried on their own; single water
        # cells are not pieces.
        self.assertIn("raft (4,2)", tries)
        self.assertIn("whirlpool (6,2)", tries)
        self.assertFalse([label for label in tries if label.startswith("water (")])
        # Without anything afloat, water is a field like any other.
        plain = tiny_level(["xxxxxx", "x@wwcx", "xxxxHx"])
        self.assertEqual([t[0] for t in pieces_to_try(plain)], ["every water (2)"])

    def test_a_wide_cell_keeps_its_other_piece(self):
        level = tiny_level(["xxxxxxxxxx", "xx @  *pxx", "xxxx Hxxxx"], header="*Wide")
        self.assertEqual(level.cells[(4, 2)], "*p")
        self.assertEqual(level.replacement(4, 2, "p", "wall"), "*x")
        self.assertEqual(level.replacement(4, 2, "*", "floor"), " p")
        # Both pieces of one cell replaced: one text for the cell, with both gone.
        self.assertEqual(level.replacements([(4, 2, "*"), (4, 2, "p")], "floor"), [(4, 2, "  ")])
        lake = tiny_level(["xxxxxxxxxx", "xx@ wrw cx", "xxxxxxHxxx"], header="*Wide")
        tries = {t[0]: t for t in pieces_to_try(lake)}
        cells = tries["every water (2) and what floats on it (1)"][4]
        self.assertEqual(lake.replacements(cells, "floor"), [(3, 2, "  "), (4, 2, "  ")])

    def test_level_fourteen_tries_each_stairs_alone(self):
        # The secret stairs open only while the ordinary ones stand: those are
        # walled in, not walled over.
        level = tiny_level(["xxxxxx", "x@c Hx", 'x"   x', "xxxxxx"])
        self.assertEqual(level.exits(), [("", [(2, 3, "x")]), ("secret", [(4, 2, "x"), (5, 3, "x")])])


class BoardShare(unittest.TestCase):
    def test_the_players_area_and_its_box(self):
        level = tiny_level(["xxxxxxxx x",
                            "x@  x   Hx",
                            "x   x   xx",
                            "xxxxxxxxxx",
                            "x  sealedx",
                            "xxxxxxxxxx"], ["{u(5,2)}"])
        open_, box = level.share()
        # The lever's block opens the right room; the stairs lead nowhere further.
        self.assertAlmostEqual(open_ * 768, 14)
        self.assertAlmostEqual(box * 768, 16)


class Hash(unittest.TestCase):
    def test_fnv1a_of_known_texts(self):
        self.assertEqual(levelcheck.fnv1a(b""), "cbf29ce484222325")
        self.assertEqual(levelcheck.fnv1a(b"a"), "af63dc4c8601ec8c")


if __name__ == "__main__":
    unittest.main()
