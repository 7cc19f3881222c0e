"""What the level tools know about a shipped level: its board, its pieces, and
what the solver says about it and about its variants, the same level with one
piece (or every piece of one kind) replaced by floor or by wall.

A piece matters when a variant without it is unsolvable or clearly longer: at
least 4 moves or 10 % longer, whichever is more. A piece that only stands in
the player's way (a spider, fire, a crumbling floor, a one-way door ...) also
matters when the level without it is clearly shorter: then it cost the player a
detour, a wait or a route that passes once. Chests, stairs, the player and
plain walls are the level itself and are not tried.

Used by report.py (the difficulty table) and by the piece-removal test.
"""
import hashlib
import json
import math
import os
import re
import subprocess
import threading
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "data")

# How a variant is written into the level: floor is an empty cell, wall a plain
# block, water open sea (for bridges and whirlpools).
REPLACEMENT = {"floor": " ", "wall": "x", "water": "w"}

# Level character -> (name, variants tried, whether "clearly shorter" counts,
# tried one by one). Pieces that are tried only as a whole kind are floor
# fields: one cell of a field is not a piece of its own.
TOOL, OBSTACLE = False, True
KINDS = {}


def _kind(chars, name, variants, shorter=TOOL, single=True):
    for ch in chars:
        KINDS[ch] = (name, variants, shorter, single)


FW = ("floor", "wall")
F = ("floor",)
_kind("X", "pushable block", FW)
_kind("8", "lowered block", FW, OBSTACLE)
_kind("p", "crate", FW)
_kind("I", "icy block", FW)
_kind("0", "marble", FW)
_kind("b", "balloon", FW)
_kind("P", "pickaxe", FW)
_kind("F", "fire", FW, OBSTACLE)
_kind("m", "spider", F, OBSTACLE)
_kind("!", "spike monster", F, OBSTACLE)
_kind("s", "hand", F, OBSTACLE)
_kind("S", "hawk", F, OBSTACLE)
_kind("Q", "evil block", F, OBSTACLE)
_kind("M", "sea serpent", F, OBSTACLE)
_kind("T", "turret", FW, OBSTACLE)
_kind("o", "hole", FW, OBSTACLE)
_kind("g9", "gravity shift", FW)
_kind("<>^v", "arrow", FW, OBSTACLE)
_kind("1234", "push button", FW)
_kind("G6V5", "generator", FW, OBSTACLE)
_kind("#", "fence", FW, OBSTACLE, single=False)
_kind("l", "lever", FW)
_kind("',Kk", "laser", FW, OBSTACLE)
_kind("_", "cart", FW)
_kind("`", "crane", FW)
_kind("r", "raft", FW)
_kind("\\/", "slanted wall", FW, OBSTACLE)
_kind("()nu", "one-way door", F, OBSTACLE)
_kind("+-|", "arrow slit", FW, OBSTACLE)
_kind("i", "ice", F, OBSTACLE, single=False)
_kind("f", "crumbling floor", F, OBSTACLE, single=False)
_kind("AU[]", "conveyor belt", F, OBSTACLE, single=False)
_kind("{}Zz", "fast-forward tile", F, OBSTACLE, single=False)
_kind("w", "water", F, OBSTACLE, single=False)
_kind("dD", "drawbridge", ("floor", "water"), OBSTACLE)
_kind("W", "whirlpool", ("floor", "water"), OBSTACLE)
_kind("*", "goal", F, OBSTACLE)
_kind("$", "pressure plate", F)
_kind("eE", "door", FW, OBSTACLE)
SWITCHED = ("switched block", FW, OBSTACLE, True)  # a plain block in a connection group

# Names of the pieces that are the level itself, for the list of kinds shown.
FIXED = {"c": "chest", "C": "closed chest", "H": "stairs", '"': "secret stairs", "O": "obsidian",
         "R": "rock", ".": "invisible block"}
WALLS = set("xOR.")


def threshold(length):
    """How much longer (or shorter) a variant must be to count as clearly so."""
    return max(4, int(math.ceil(0.1 * length)))


class Level:
    """A level file read the way the game's loader reads it (narrow or wide)."""

    def __init__(self, path, number):
        self.path = os.path.abspath(path)
        self.number = number
        with open(path, "rb") as fh:
            self.data = fh.read()
        lines = self.data.decode("latin-1").split("\n")
        self.header = lines[0]
        self.wide = self.header.startswith("*")
        author = self.header.startswith("**")
        self.name = self.header.lstrip("*").split("[")[0].rstrip()
        body = lines[2:] if author else lines[1:]
        width = 2 if self.wide else 1
        self.cells = {}  # (col, row) 1-based -> the cell's text (one or two characters)
        for r, row in enumerate(body[:24]):
            for c in range(32):
                self.cells[(c + 1, r + 1)] = row[c * width:(c + 1) * width].ljust(width)
        self.connected = set()  # (col, row) of every piece named in a connection line
        for line in lines:
            if line.startswith("{"):
                for _, col, row in re.findall(r"(\w)\(\s*(\d+),\s*(\d+)\)", line.split("}")[0]):
                    self.connected.add((int(col), int(row)))
        self.hash = hashlib.sha256(self.data).hexdigest()

    def chars(self):
        """Every (col, row, character) of the board, blanks left out."""
        for (c, r), text in sorted(self.cells.items(), key=lambda kv: (kv[0][1], kv[0][0])):
            for ch in text:
                if ch != " ":
                    yield c, r, ch

    def kind_of(self, col, row, ch):
        if ch in WALLS or ch in "@cCH\":":
            return SWITCHED if ch == "x" and (col, row) in self.connected else None
        return KINDS.get(ch)

    def replacement(self, col, row, ch, variant):
        """The --replace text that puts the variant in place of the piece ch.
        A cell that a connection line names keeps its group, so its wall is
        obsidian, which no switch lowers."""
        return self.replacements([(col, row, ch)], variant)[0][2]

    def replacements(self, pieces, variant):
        """The --replace texts that put the variant in place of every piece of
        pieces [(col, row, ch)], one per cell: two pieces of one cell of a wide
        level (a raft on its water) both go from that cell's text."""
        cells = {}
        for c, r, ch in pieces:
            text = cells.get((c, r), self.cells[(c, r)])
            wall = variant == "wall" and (c, r) in self.connected
            cells[(c, r)] = text.replace(ch, "O" if wall else REPLACEMENT[variant], 1)
        return [(c, r, text) for (c, r), text in cells.items()]

    def exits(self):
        """The level's ways out: (name, replacements that close the other ways).
        Level 14 has its ordinary stairs and the secret stairs. The secret
        stairs open only while the ordinary stairs are on the board too, so
        for the secret way the ordinary stairs stay and the cells around them
        are walled up instead."""
        stairs = [(c, r) for c, r, ch in self.chars() if ch == "H"]
        secret = [(c, r) for c, r, ch in self.chars() if ch == '"']
        if not (stairs and secret):
            return [("", [])]
        def walled(cells, ch):
            return [(c, r, self.replacement(c, r, ch, "wall")) for c, r in cells]
        closed = []
        for c, r in stairs:
            for cell in ((c - 1, r), (c + 1, r), (c, r - 1), (c, r + 1)):
                text = self.cells.get(cell)
                if text is None or any(ch in WALLS for ch in text) or cell in [(x, y) for x, y, _ in closed]:
                    continue
                piece = next((ch for ch in text if ch != " "), " ")
                closed.append((cell[0], cell[1], self.replacement(cell[0], cell[1], piece, "wall")))
        return [("", walled(secret, '"')), ("secret", closed)]

    def kinds_shown(self):
        names = []
        for c, r, ch in self.chars():
            kind = self.kind_of(c, r, ch)
            name = kind[0] if kind else FIXED.get(ch)
            if name and name not in names:
                names.append(name)
        return names

    def share(self):
        """(open, box): the cells the player's area holds, and the bounding box of
        that area, each over the board's 768 cells. The area is every cell that is
        not a wall, reached from the player through cells that are not walls
        (a wall that a lever lowers counts as open; stairs end the area)."""
        start = next(((c, r) for c, r, ch in self.chars() if ch == "@"), None)
        if start is None:
            return 0.0, 0.0

        def wall(cell):
            text = self.cells[cell]
            return any(ch in WALLS for ch in text) and not (text.strip() == "x" and cell in self.connected)

        seen, todo = {start}, [start]
        while todo:
            c, r = todo.pop()
            if (c, r) != start and any(ch in "H\"" for ch in self.cells[(c, r)]):
                continue  # the way out, not a way on
            for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if n in self.cells and n not in seen and not wall(n):
                    seen.add(n)
                    todo.append(n)
        cols = [c for c, _ in seen]
        rows = [r for _, r in seen]
        box = (max(cols) - min(cols) + 1) * (max(rows) - min(rows) + 1)
        return len(seen) / 768.0, box / 768.0


def shipped_level(number, data=DATA):
    level = Level(os.path.join(data, "levels", "level%d" % number), number)
    level.data_dir = data
    return level


def shipped_moves(level, way=""):
    """The shipped solution of a level (its last line in data/level_tests), or None."""
    name = "level%d" % level.number + ("_" + way if way else "")
    path = os.path.join(getattr(level, "data_dir", DATA), "level_tests", name)
    if not os.path.exists(path):
        return None
    with open(path) as fh:
        return fh.read().rstrip("\n").split("\n")[-1]


class Solver:
    """Runs the solver on a level or a variant of it, with an optional cache of
    answers kept under the level file's hash (and the solver's, so a changed
    solver measures again)."""

    def __init__(self, exe, limit, cache_dir=None, waits=True):
        self.exe = os.path.abspath(exe)  # the solver runs in the data folder
        self.limit = limit
        self.waits = waits
        self.cache_dir = cache_dir
        self.lock = threading.Lock()
        with open(exe, "rb") as fh:
            self.exe_hash = hashlib.sha256(fh.read()).hexdigest()[:16]

    def _cache_file(self, level):
        return os.path.join(self.cache_dir, level.hash[:32] + ".json")

    def _load(self, level):
        try:
            with open(self._cache_file(level)) as fh:
                return json.load(fh)
        except (OSError, ValueError):
            return {}

    def solve(self, level, replaces=()):
        """{"status": "solved"|"unsolvable"|"limit"|"error", "length", "boards",
        "seconds", "moves", "limit"} for the level with the given replacements
        [(col, row, text)]."""
        key = json.dumps([self.exe_hash, level.number, self.waits, sorted(replaces)])
        if self.cache_dir:
            with self.lock:
                old = self._load(level).get(key)
            # A proof holds for any limit; a search that ran out holds for lower limits.
            if old and (old["status"] in ("solved", "unsolvable") or
                        (old["status"] == "limit" and old["limit"] >= self.limit)):
                return old
        cmd = [self.exe, level.path, "--level", str(level.number), "--max-nodes", str(self.limit)]
        if self.waits:
            cmd.append("--waits")
        for c, r, text in replaces:
            cmd += ["--replace", "%d,%d,%s" % (c, r, text)]
        proc = subprocess.run(cmd, capture_output=True, text=True, cwd=DATA)
        result = parse_answer(proc.stdout, proc.returncode)
        result["limit"] = self.limit
        if result["status"] == "error":
            result["message"] = (proc.stderr or proc.stdout).strip()[-300:]
        elif self.cache_dir:
            with self.lock:
                os.makedirs(self.cache_dir, exist_ok=True)
                entries = self._load(level)
                entries[key] = result
                tmp = self._cache_file(level) + ".tmp"
                with open(tmp, "w") as fh:
                    json.dump(entries, fh)
                os.replace(tmp, self._cache_file(level))
        return result


def parse_answer(out, code):
    """The solver's last line: "solved length=N boards=B seconds=S" (the moves
    on the line before), "unsolvable boards=B ..." or "limit boards=B ..."."""
    lines = out.rstrip("\n").split("\n")
    words = lines[-1].split()
    if not words:
        return {"status": "error"}
    fields = dict(w.split("=", 1) for w in words[1:] if "=" in w)
    status = words[0]
    expected = {"solved": 0, "unsolvable": 1, "limit": 2}
    if expected.get(status) != code:
        return {"status": "error"}
    result = {"status": status, "boards": int(fields.get("boards", 0)),
              "seconds": float(fields.get("seconds", 0))}
    if status == "solved":
        result["length"] = int(fields["length"])
        # The moves stand on the line before, blanks (waits) included.
        result["moves"] = lines[-2] if len(lines) > 1 else ""
    if "depth" in fields:
        result["depth"] = int(fields["depth"])
    return result


def verdict(base, variant, shorter_counts):
    """What one variant shows: "matters", "idle" or "unproven", and why."""
    st = variant["status"]
    if base["status"] == "unsolvable":
        return "unproven", "the level itself is unsolvable"
    if st == "unsolvable":
        return "matters", "unsolvable"
    if st == "error":
        return "unproven", "solver error"
    if base["status"] != "solved":
        return "unproven", "no shortest length to compare"
    L = base["length"]
    t = threshold(L)
    if st == "limit":
        # A search that ran out at depth D proves the variant needs more than D moves.
        if variant.get("depth") is not None and variant["depth"] >= L + t:
            return "matters", "longer than %d" % variant["depth"]
        return "unproven", "past the search limit"
    n = variant["length"]
    if n >= L + t:
        return "matters", "%d moves" % n
    if shorter_counts and n <= L - t:
        return "matters", "%d moves" % n
    return "idle", "%d moves" % n


def pieces_to_try(level):
    """[(label, kind name, variants, shorter counts, [(col, row, ch)])]: every
    kind as a whole, then every piece of a kind with more than one, one by one."""
    by_kind = {}
    for c, r, ch in level.chars():
        kind = level.kind_of(c, r, ch)
        if kind:
            by_kind.setdefault(kind[0], (kind, []))[1].append((c, r, ch))
    # Water as land takes what floats on it along: a raft or a whirlpool on dry
    # ground is no longer the piece the level has, and rafts left standing as
    # blocks would make it another puzzle (and one too large to search).
    afloat = [cell for kind in ("raft", "whirlpool") if kind in by_kind for cell in by_kind[kind][1]]
    tries = []
    for name, ((_, variants, shorter, single), cells) in by_kind.items():
        if name == "water" and afloat:
            tries.append(("every water (%d) and what floats on it (%d)" % (len(cells), len(afloat)), name,
                          variants, shorter, sorted(cells + afloat, key=lambda c: (c[1], c[0]))))
            continue
        if len(cells) == 1:
            c, r, _ = cells[0]
            tries.append(("%s (%d,%d)" % (name, c, r), name, variants, shorter, cells))
            continue
        tries.append(("every %s (%d)" % (name, len(cells)), name, variants, shorter, cells))
        if single:
            for c, r, ch in cells:
                tries.append(("%s (%d,%d)" % (name, c, r), name, variants, shorter, [(c, r, ch)]))
    return tries


def judge(level, solver, jobs=1):
    """The level's shortest solution, its shipped solutions and every piece tried.

    Returns a dict: "base" (the solver's answer for the level), "exits" [(way,
    answer, shipped moves)], "tries" [(label, verdict, [(variant, answer,
    why)])]."""
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        base_f = pool.submit(solver.solve, level)
        exits = level.exits()
        exit_f = [(way, pool.submit(solver.solve, level, reps) if reps else base_f)
                  for way, reps in exits]
        tries = pieces_to_try(level)
        try_f = []
        for label, name, variants, shorter, cells in tries:
            runs = []
            for v in variants:
                runs.append((v, pool.submit(solver.solve, level, level.replacements(cells, v))))
            try_f.append((label, shorter, runs))
        base = base_f.result()
        out_exits = [(way, f.result(), shipped_moves(level, way)) for way, f in exit_f]
        out_tries = []
        for label, shorter, runs in try_f:
            results = []
            for v, f in runs:
                answer = f.result()
                word, why = verdict(base, answer, shorter)
                results.append((v, answer, word, why))
            words = [w for _, _, w, _ in results]
            overall = "matters" if "matters" in words else "unproven" if "unproven" in words else "idle"
            out_tries.append((label, overall, results))
    return {"base": base, "exits": out_exits, "tries": out_tries}


def fnv1a(data):
    """The 64-bit FNV-1a hash of a file's bytes, as the level-set test computes it."""
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h
