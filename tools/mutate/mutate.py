#!/usr/bin/env python3
"""Mutation testing of the game's sources with its own unit tests.

One small plausible fault at a time (a flipped comparison, a dropped guard, a
removed call, swapped arguments or stored fields, true for false, +1 for -1)
is written into a private copy of the sources; the unit tests are rebuilt
incrementally and run. A mutant the tests fail on (or hang on) is killed; one
they pass with has survived and points at a rule nothing checks.

    mutate.py plan   [--seed N] [--count N]       choose the seeded sample
    mutate.py run    [--workers N] [--rev REV]    try every mutant not yet tried
    mutate.py report                              killed / survived, survivors listed

The plan, the results (one line per mutant, so a stopped run resumes where it
was) and the report live in the work folder (default: build-mutate/ at the top
of the repository); see README.md beside this file.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
FOLDERS = ["framework", "entities", "game", "presentation"]
# The game's entry point is in no test program.
SKIPPED_FILES = {"game/main.cpp"}

# ---------------------------------------------------------------- reading code


def code_mask(lines):
    """Each line with its comments, string and character literals blanked, so
    that operators are looked for in code only. Offsets stay those of the line."""
    masked = []
    in_block = False
    for line in lines:
        out = []
        i = 0
        n = len(line)
        while i < n:
            c = line[i]
            if in_block:
                if line.startswith("*/", i):
                    in_block = False
                    out.append("  ")
                    i += 2
                else:
                    out.append(" ")
                    i += 1
            elif line.startswith("//", i):
                out.append(" " * (n - i))
                break
            elif line.startswith("/*", i):
                in_block = True
                out.append("  ")
                i += 2
            elif c == '"' or c == "'":
                j = i + 1
                while j < n and line[j] != c:
                    j += 2 if line[j] == "\\" else 1
                out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
                i = j + 1
            else:
                out.append(c)
                i += 1
        text = "".join(out)
        masked.append(text[: len(line)].ljust(len(line)))
    return masked


def matching_paren(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def split_top_level(text):
    """The comma-separated parts of an argument list, commas inside brackets kept."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append((start, i))
            start = i + 1
    parts.append((start, len(text)))
    return parts


KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "catch", "static_cast", "const_cast",
            "reinterpret_cast", "dynamic_cast", "decltype", "alignof", "defined", "assert", "typeid"}
STATEMENT_START = {"return", "if", "else", "while", "for", "switch", "case", "default", "do", "delete",
                   "new", "throw", "goto", "break", "continue", "using", "typedef", "template", "namespace",
                   "class", "struct", "enum", "public", "private", "protected", "static", "const", "extern",
                   "friend", "virtual", "inline", "explicit", "operator"}
SIMPLE_ARG = re.compile(r"^[A-Za-z_0-9.:\->\[\]*&!]+$")
CALL_STATEMENT = re.compile(r"^(?:[A-Za-z_]\w*(?:::|\.|->))*[A-Za-z_]\w*\s*\(")
ARCHIVE_FIELD = re.compile(r"^\s*ar\s*&\s*[^;]+;\s*$")

COMPARISONS = [(" == ", " != "), (" != ", " == "), (" < ", " <= "), (" <= ", " < "), (" > ", " >= "),
               (" >= ", " > ")]
LOGIC = [(" && ", " || "), (" || ", " && ")]
OFF_BY_ONE = [(" + 1", " - 1"), (" - 1", " + 1"), (" += 1;", " -= 1;"), (" -= 1;", " += 1;")]


def next_code_line(masked, i):
    for j in range(i + 1, len(masked)):
        if masked[j].strip():
            return j
    return -1


def mutants_of_file(path, rel):
    """Every mutant of one source file, in file order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    masked = code_mask(lines)
    found = []

    def add(kind, i, new_line, note):
        if new_line != lines[i]:
            found.append({"file": rel, "line": i + 1, "kind": kind, "original": lines[i], "mutated": new_line,
                          "note": note})

    def replace_at(i, start, old, new):
        return lines[i][:start] + new + lines[i][start + len(old):]

    for i, (line, code) in enumerate(zip(lines, masked)):
        stripped = code.strip()
        if not stripped or stripped.startswith("#"):
            continue
        # Template brackets are written without spaces, so " < " and " > " are comparisons.
        templated = "template" in code or "typedef" in code
        for kind, table in (("comparison", COMPARISONS), ("logic", LOGIC), ("off-by-one", OFF_BY_ONE)):
            if kind == "comparison" and templated:
                continue
            for old, new in table:
                for m in re.finditer(re.escape(old), code):
                    # " < " must not be part of "<<" or "<=" and so on.
                    before = code[m.start() - 1] if m.start() > 0 else " "
                    after = code[m.end()] if m.end() < len(code) else " "
                    if before in "<>=!" or after in "<>=":
                        continue
                    if kind == "off-by-one" and after.isdigit():
                        continue
                    add(kind, i, replace_at(i, m.start(), old, new), old.strip() + " -> " + new.strip())
        for m in re.finditer(r"\b(true|false)\b", code):
            new = "false" if m.group(1) == "true" else "true"
            add("boolean", i, replace_at(i, m.start(), m.group(1), new), m.group(1) + " -> " + new)
        # Guards: an if whose condition is negated, or dropped where its branch leaves early.
        for m in re.finditer(r"\bif \(", code):
            open_at = m.end() - 1
            close = matching_paren(code, open_at)
            if close < 0:
                continue
            cond = line[open_at + 1:close]
            add("negated-condition", i, line[:open_at + 1] + "!(" + cond + ")" + line[close:], "if (!...)")
            rest = code[close + 1:].strip()
            j = next_code_line(masked, i) if not rest else i
            body = rest if rest else (masked[j].strip() if j >= 0 else "")
            if re.match(r"^(return\b|continue;|break;)", body):
                add("dropped-guard", i, line[:open_at + 1] + "false" + line[close:], "early exit never taken")
        # A call made as a statement of its own, removed.
        if stripped.endswith(");") and CALL_STATEMENT.match(stripped):
            head = stripped.split("(", 1)[0]
            first = re.match(r"[A-Za-z_]\w*", head).group(0)
            balanced = matching_paren(stripped, stripped.index("(")) == len(stripped) - 2
            if first not in STATEMENT_START and " " not in head.strip() and "=" not in head and balanced:
                indent = line[: len(line) - len(line.lstrip())]
                add("removed-call", i, indent + ";", "call removed")
        # Two plain arguments swapped.
        for m in re.finditer(r"\b([A-Za-z_]\w*)\s*\(", code):
            if m.group(1) in KEYWORDS:
                continue
            open_at = m.end() - 1
            close = matching_paren(code, open_at)
            if close < 0:
                continue
            inner = code[open_at + 1:close]
            parts = split_top_level(inner)
            if len(parts) != 2:
                continue
            a = line[open_at + 1 + parts[0][0]:open_at + 1 + parts[0][1]].strip()
            b = line[open_at + 1 + parts[1][0]:open_at + 1 + parts[1][1]].strip()
            if a == b or not SIMPLE_ARG.match(a) or not SIMPLE_ARG.match(b):
                continue
            add("swapped-arguments", i, line[:open_at + 1] + b + ", " + a + line[close:],
                m.group(1) + "(" + a + ", " + b + ") -> (" + b + ", " + a + ")")
    # Two stored fields written and read in the other order.
    for i in range(len(lines) - 1):
        if ARCHIVE_FIELD.match(masked[i]) and ARCHIVE_FIELD.match(masked[i + 1]) and lines[i] != lines[i + 1]:
            found.append({"file": rel, "line": i + 1, "kind": "swapped-fields", "original": lines[i],
                          "mutated": lines[i + 1], "second_original": lines[i + 1], "second_mutated": lines[i],
                          "note": "fields in the other order"})
    return found


def all_mutants(root):
    found = []
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for name in sorted(os.listdir(base)):
            rel = folder + "/" + name
            if name.endswith(".cpp") and rel not in SKIPPED_FILES:
                found.extend(mutants_of_file(os.path.join(base, name), rel))
    return found


# ---------------------------------------------------------------- files of the work folder


def load_json(path, default):
    if not os.path.exists(path):
        return default
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def load_results(path):
    results = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    r = json.loads(line)
                    results[r["id"]] = r
    return results


def results_file(args):
    """One results file per commit tried, so that runs before and after a change
    of the tests are kept apart and compared on the same plan."""
    return os.path.join(args.work, "results-%s.jsonl" % git("rev-parse", "--short=10", args.rev))


def git(*args, cwd=REPO):
    return subprocess.run(["git"] + list(args), cwd=cwd, check=True, capture_output=True, text=True).stdout.strip()


def export_tree(rev, dest):
    """The sources of a commit in dest (kept when already there for that commit)."""
    sha = git("rev-parse", rev)
    marker = os.path.join(dest, ".mutate-rev")
    if os.path.exists(marker) and open(marker).read().strip() == sha:
        return sha
    if os.path.exists(dest):
        shutil.rmtree(dest)
    os.makedirs(dest)
    archive = subprocess.Popen(["git", "archive", sha], cwd=REPO, stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", dest], stdin=archive.stdout, check=True)
    archive.wait()
    # Files from the archive carry the commit's time, which may be older than
    # objects built from another commit: new times make the build redo them.
    now = time.time()
    for folder, _, files in os.walk(dest):
        for name in files:
            os.utime(os.path.join(folder, name), (now, now))
    with open(marker, "w") as f:
        f.write(sha + "\n")
    return sha


# ---------------------------------------------------------------- plan


def cmd_plan(args):
    os.makedirs(args.work, exist_ok=True)
    src = os.path.join(args.work, "plan-src")
    sha = export_tree(args.rev, src)
    found = all_mutants(src)
    rng = random.Random(args.seed)
    chosen = sorted(rng.sample(range(len(found)), min(args.count, len(found))))
    plan = {"rev": sha, "seed": args.seed, "candidates": len(found), "mutants": []}
    for n, index in enumerate(chosen):
        m = dict(found[index])
        m["id"] = n + 1
        plan["mutants"].append(m)
    with open(os.path.join(args.work, "plan.json"), "w", encoding="utf-8") as f:
        json.dump(plan, f, indent=1)
    kinds = {}
    for m in plan["mutants"]:
        kinds[m["kind"]] = kinds.get(m["kind"], 0) + 1
    print("%d candidates in %s, %d chosen with seed %d" % (len(found), sha[:10], len(chosen), args.seed))
    for k in sorted(kinds):
        print("  %-18s %d" % (k, kinds[k]))


# ---------------------------------------------------------------- run


def locate(lines, original, line_no):
    """The index of the line to mutate: where the plan saw it, or the nearest
    line with the same text when the file has moved on since."""
    i = line_no - 1
    if 0 <= i < len(lines) and lines[i] == original:
        return i
    same = [j for j, l in enumerate(lines) if l == original]
    if not same:
        return -1
    return min(same, key=lambda j: abs(j - i))


def apply_mutant(src, m):
    """Writes the mutant into the copy; returns the original text, or None when
    the line is no longer there."""
    path = os.path.join(src, m["file"])
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    i = locate(lines, m["original"], m["line"])
    if i < 0:
        return None
    if m["kind"] == "swapped-fields":
        if i + 1 >= len(lines) or lines[i + 1] != m["second_original"]:
            return None
        lines[i], lines[i + 1] = m["mutated"], m["second_mutated"]
    else:
        lines[i] = m["mutated"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return text


def restore(src, m, text):
    path = os.path.join(src, m["file"])
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run_quietly(cmd, cwd, timeout, env=None, log=None):
    """(exit code, timed out); the whole process group is ended on a timeout."""
    with open(log or os.devnull, "w") as out:
        p = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            return p.wait(timeout=timeout), False
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            return -9, True


def fail(message):
    """Ends a worker with its reason on the run's output (a worker is a thread:
    an exit alone would end it without a word)."""
    print(message, flush=True)
    sys.exit(1)


class Worker:
    def __init__(self, n, args):
        self.n = n
        self.args = args
        self.base = os.path.join(args.work, "w%d" % n)
        self.src = os.path.join(self.base, "src")
        self.build = os.path.join(self.base, "build")
        self.home = os.path.join(self.base, "home")
        self.run_dir = os.path.join(self.base, "run")
        self.window = False

    def env(self):
        env = dict(os.environ)
        env.update({"HOME": self.home, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy",
                    "CCACHE_BASEDIR": self.base})
        env.pop("XDG_DATA_HOME", None)
        return env

    def prepare(self, rev):
        if os.path.exists(self.src):
            self.restore_pending()
        export_tree(rev, self.src)
        os.makedirs(self.build, exist_ok=True)
        if not os.path.exists(os.path.join(self.build, "CMakeCache.txt")):
            cmd = ["cmake", "-S", self.src, "-B", self.build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                   "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG", "-DMIRVOK_BENCH=OFF",
                   "-DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST"]
            if shutil.which("ccache"):
                cmd.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
            code, _ = run_quietly(cmd, self.base, 600, self.env(), os.path.join(self.base, "cmake.log"))
            if code != 0:
                fail("worker %d: cmake failed, see %s/cmake.log" % (self.n, self.base))
        code, _ = self.compile()
        if code != 0:
            fail("worker %d: the unmutated sources do not build, see %s/build.log" % (self.n, self.base))
        start = time.time()
        code, _ = self.test(3600)
        if code != 0:
            fail("worker %d: the unit tests fail without a mutant, see %s/test.log" % (self.n, self.base))
        elapsed = time.time() - start
        # The window tests count only where they pass without a mutant.
        self.window = shutil.which("xvfb-run") is not None
        if self.window:
            code, _ = self.compile(True)
            if code == 0:
                code, _ = self.window_test(3600)
            if code != 0:
                self.window = False
                print("worker %d: the window tests do not pass here (see %s/gl_test.log); mutants of the drawing "
                      "are tried with the unit tests alone" % (self.n, self.base), flush=True)
        return elapsed

    def compile(self, window_tests=False):
        # The game itself too: the start-up tests run the real executable.
        targets = ["unit_tests", "mirvok"] + (["gl_tests"] if window_tests else [])
        return run_quietly(["cmake", "--build", self.build, "--target"] + targets + ["-j", str(self.args.jobs)],
                           self.base, 1800, self.env(), os.path.join(self.base, "build.log"))

    def test(self, timeout, window_tests=False):
        for d in (self.home, self.run_dir):
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
        code, hung = run_quietly([os.path.join(self.build, "unit_tests"), "--gtest_brief=1"], self.run_dir,
                                 timeout, self.env(), os.path.join(self.base, "test.log"))
        if code != 0 or not window_tests:
            return code, hung
        return self.window_test(timeout)

    def window_test(self, timeout):
        # The drawing in a real window, under a private X server (the whole-game
        # smoke run takes a minute and is left out).
        env = self.env()
        env.pop("SDL_VIDEODRIVER", None)
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        return run_quietly(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", os.path.join(self.build, "gl_tests"),
                            "--gtest_brief=1", "--gtest_filter=-GameSmoke.*"], self.run_dir, timeout, env,
                           os.path.join(self.base, "gl_test.log"))

    def pending_path(self):
        return os.path.join(self.base, "pending.json")

    def restore_pending(self):
        """A run stopped in the middle of a mutant left it in the copy: put the
        file back as it was."""
        path = self.pending_path()
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                pending = json.load(f)
            restore(self.src, pending["mutant"], pending["original"])
            os.remove(path)

    def try_mutant(self, m, timeout):
        original = apply_mutant(self.src, m)
        if original is None:
            return {"id": m["id"], "status": "gone"}
        with open(self.pending_path(), "w", encoding="utf-8") as f:
            json.dump({"mutant": m, "original": original}, f)
        # Presentation sources are also run by the window tests, when an X server can be had.
        window = m["file"].startswith("presentation/") and self.window
        try:
            start = time.time()
            code, _ = self.compile(window)
            if code != 0:
                return {"id": m["id"], "status": "stillborn"}
            code, hung = self.test(timeout, window)
            status = "killed" if code != 0 else "survived"
            return {"id": m["id"], "status": status, "hung": hung, "seconds": round(time.time() - start, 1)}
        finally:
            restore(self.src, m, original)
            os.remove(self.pending_path())


def cmd_run(args):
    plan = load_json(os.path.join(args.work, "plan.json"), None)
    if plan is None:
        sys.exit("no plan yet: run 'mutate.py plan' first")
    results_path = results_file(args)
    done = load_results(results_path)
    if args.retry_survivors:
        done = {i: r for i, r in done.items() if r["status"] != "survived"}
    todo = [m for m in plan["mutants"] if m["id"] not in done]
    if args.only:
        todo = [m for m in todo if any(m["file"].startswith(p) for p in args.only.split(","))]
    if args.survivors_of:
        earlier = load_results(os.path.join(args.work, "results-%s.jsonl"
                                            % git("rev-parse", "--short=10", args.survivors_of)))
        if not earlier:
            sys.exit("nothing was tried on %s in %s" % (args.survivors_of, args.work))
        todo = [m for m in todo if earlier.get(m["id"], {}).get("status") == "survived"]
    if args.limit:
        todo = todo[: args.limit]
    print("%d mutants, %d tried before, %d to try with %d workers" % (len(plan["mutants"]), len(done), len(todo),
                                                                      args.workers), flush=True)
    if not todo:
        return
    lock = threading.Lock()
    queue = list(todo)
    counts = {}

    def work(n):
        w = Worker(n, args)
        baseline = w.prepare(args.rev)
        timeout = max(60.0, 10 * baseline)
        while True:
            with lock:
                if not queue:
                    return
                m = queue.pop(0)
            r = w.try_mutant(m, timeout)
            with lock:
                with open(results_path, "a", encoding="utf-8") as f:
                    f.write(json.dumps(r) + "\n")
                counts[r["status"]] = counts.get(r["status"], 0) + 1
                print("[%d/%d] #%d %s:%d %s: %s" % (sum(counts.values()), len(todo), m["id"], m["file"], m["line"],
                                                    m["kind"], r["status"]), flush=True)

    threads = [threading.Thread(target=work, args=(n,)) for n in range(1, args.workers + 1)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    cmd_report(args)


# ---------------------------------------------------------------- report


def cmd_report(args):
    plan = load_json(os.path.join(args.work, "plan.json"), None)
    if plan is None:
        sys.exit("no plan yet")
    results = load_results(results_file(args))
    carried = 0
    if getattr(args, "carry", ""):
        # The tests were only added to since that commit: what it killed stays
        # killed, and only its survivors needed trying again.
        # Oldest first: each later commit's results replace the earlier ones.
        earlier = {}
        for rev in args.carry.split(","):
            earlier.update(load_results(os.path.join(args.work, "results-%s.jsonl"
                                                     % git("rev-parse", "--short=10", rev))))
        carried = sum(1 for i in earlier if i not in results)
        earlier.update(results)
        results = earlier
    by_id = {m["id"]: m for m in plan["mutants"]}
    counts = {}
    for r in results.values():
        counts[r["status"]] = counts.get(r["status"], 0) + 1
    killed = counts.get("killed", 0)
    survived = counts.get("survived", 0)
    scored = killed + survived
    out = []
    out.append("Mutation report: plan of %d mutants (seed %d, %d candidates, planned on %s), tried on %s"
               % (len(plan["mutants"]), plan["seed"], plan["candidates"], plan["rev"][:10],
                  git("rev-parse", "--short=10", args.rev)))
    if carried:
        out.append("%d results carried over from %s, where those mutants were tried last"
                   % (carried, ", ".join(git("rev-parse", "--short=10", r) for r in args.carry.split(","))))
    out.append("tried %d: killed %d (%d by a hang), survived %d, did not build %d, gone %d, not yet tried %d"
               % (len(results), killed, sum(1 for r in results.values() if r.get("hung")), survived,
                  counts.get("stillborn", 0), counts.get("gone", 0), len(plan["mutants"]) - len(results)))
    if scored:
        out.append("score: %d / %d = %.1f%% of the mutants that built were killed" % (killed, scored,
                                                                                       100.0 * killed / scored))
    kinds = {}
    for r in results.values():
        k = by_id[r["id"]]["kind"]
        kinds.setdefault(k, [0, 0])
        if r["status"] == "killed":
            kinds[k][0] += 1
        elif r["status"] == "survived":
            kinds[k][1] += 1
    out.append("")
    out.append("%-18s %7s %9s" % ("kind", "killed", "survived"))
    for k in sorted(kinds):
        out.append("%-18s %7d %9d" % (k, kinds[k][0], kinds[k][1]))
    survivors = sorted((by_id[i] for i, r in results.items() if r["status"] == "survived"),
                       key=lambda m: (m["file"], m["line"]))
    out.append("")
    out.append("Survivors (%d):" % len(survivors))
    for m in survivors:
        out.append("#%d %s:%d %s (%s)" % (m["id"], m["file"], m["line"], m["kind"], m["note"]))
        out.append("    - " + m["original"].strip())
        out.append("    + " + m["mutated"].strip())
    text = "\n".join(out) + "\n"
    with open(os.path.join(args.work, "report-%s.txt" % git("rev-parse", "--short=10", args.rev)), "w",
              encoding="utf-8") as f:
        f.write(text)
    print(text, end="")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--work", default=os.path.join(REPO, "build-mutate"),
                        help="work folder: plan, results, report and one build per worker")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("plan", help="choose the seeded sample of mutants")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--count", type=int, default=300)
    p.add_argument("--rev", default="HEAD", help="commit whose sources are sampled")
    p.set_defaults(func=cmd_plan)
    r = sub.add_parser("run", help="try every mutant of the plan not yet tried")
    r.add_argument("--workers", type=int, default=2, help="builds at once (the machine is shared)")
    r.add_argument("--jobs", type=int, default=2, help="compiler jobs per worker")
    r.add_argument("--rev", default="HEAD", help="commit whose sources and tests are mutated and run")
    r.add_argument("--limit", type=int, default=0, help="try at most this many now")
    r.add_argument("--only", default="", help="only mutants of files under these comma-separated folders")
    r.add_argument("--retry-survivors", action="store_true",
                   help="try the survivors again too (after a change to this tool)")
    r.add_argument("--survivors-of", default="",
                   help="only the mutants that survived on this commit (new tests measured quickly)")
    r.set_defaults(func=cmd_run)
    s = sub.add_parser("report", help="print and write the report of what was tried")
    s.add_argument("--rev", default="HEAD", help="commit whose results are reported")
    s.add_argument("--carry", default="",
                   help="take the results of these earlier commits (comma-separated, oldest first) for the "
                        "mutants not tried on --rev")
    s.set_defaults(func=cmd_report)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    # Named once: the branch may move on while a run goes.
    if hasattr(args, "rev"):
        args.rev = git("rev-parse", args.rev)
    args.func(args)


if __name__ == "__main__":
    main()
