#!/usr/bin/env python3
"""Mutation sweep over the game's rules: how many small faults do the fast
tests catch?

  tools/mutation-sweep.py [--jobs N] [--every K [--offset O]] [--files F...]
                          [--list] [--report FILE]

Each mutant is one simple change to one line of src/game/*.cpp:

  compare  a comparison flipped: == and != swapped; < <= > >= moved to their
           neighbour (< to <=, <= to <, and so on)
  const    an integer constant moved up by one
  delete   a statement removed (a line holding one simple statement)
  kind     a kind text changed ("Sentry" to "sentry": still a picture, since
           pictures are found ignoring case, but no longer the kind)

Every mutant is built (the test program only) and the fast tests run against
it, stopping at the first failure. A mutant is killed when a test fails,
crashes or runs past the time limit; it survives when every test passes; it
is stillborn when it does not compile (not counted). Mutants run in copies of
the tree under /tmp, one per job (at most 6 jobs). With --every K only the
mutants whose number modulo K is the offset run, so a sample is the same
from one sweep to the next; without it, all run.

Survivors that tools/mutation-equivalent.txt lists (file, mutation, the
line's code, and the reason) are reported as equivalent, or as untestable
here when the reason says so; every other survivor is a hole in the tests.
The exit status is 1 when such a hole is left.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
EQUIVALENT_FILE = ROOT / "tools" / "mutation-equivalent.txt"
# The fast tests: everything but the frame check over every shipped solution.
FAST_FILTER = "-FrameHashes.*"
# A mutant's tests may run this many times as long as the unchanged tree's
# (and at least the floor) before they count as killed by the time limit:
# an endless loop, or a fault that slows everything down.
TIME_FACTOR = 5
TIME_FLOOR = 60
BUILD_TIMEOUT = 600
MAX_JOBS = 6

KINDS = {
    "Skarvo", "Walker", "Flyer", "Sentry", "Firework", "WalkerShot", "FlyerShot", "SentryShot",
    "FireworkShot", "FireworkShot2", "Fall", "Treasure", "Goal", "Empty",
}
COMPARE_SWAPS = {"==": "!=", "!=": "==", "<": "<=", "<=": "<", ">": ">=", ">=": ">"}
# A comparison stands between spaces, as clang-format writes it; template
# brackets and shifts never do.
COMPARE_RE = re.compile(r"(?<= )(==|!=|<=|>=|<|>)(?= )")
NUMBER_RE = re.compile(r"(?<![\w.])(\d+)(u|U)?(?![\w.])")
STRING_RE = re.compile(r'"((?:[^"\\]|\\.)*)"')
# Lines that declare something: removing them only breaks the build.
DECLARATION_RE = re.compile(
    r"^\s*(const|constexpr|static|auto|int|int32_t|int64_t|uint8_t|uint32_t|bool|size_t|"
    r"std::|TActor|dx::|rtl::|TTextFile|TByteFile|using|return|case|default|template)\b")


@dataclass
class Mutant:
    number: int
    file: str  # relative to the tree, e.g. src/game/PlayField.cpp
    line: int  # from 1
    kind: str  # compare, const, delete, kind
    description: str
    original: str  # the whole original line
    mutated: str  # the whole mutated line
    code: str = ""  # the line's code, with "#k" when the file has k or more such lines

    def key(self):
        return (self.file, self.description, self.code)


def code_spans(line):
    """Spans of a line that are code: outside string and character literals
    and comments. Returns (spans, strings) where strings are the spans of
    the double-quoted literals' contents."""
    spans, strings = [], []
    i, start, n = 0, 0, len(line)
    while i < n:
        c = line[i]
        if line.startswith("//", i) or line.startswith("/*", i):
            end = line.find("*/", i + 2) if line.startswith("/*", i) else -1
            spans.append((start, i))
            if end < 0:
                return spans, strings
            i = start = end + 2
            continue
        if c in "\"'":
            spans.append((start, i))
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            if c == '"':
                strings.append((i + 1, j))
            i = start = j + 1
            continue
        i += 1
    spans.append((start, n))
    return spans, strings


def line_mutants(line, previous):
    """The mutants of one line; `previous` is the code of the code line
    before it, to tell a statement's first line from its continuation."""
    stripped = line.strip()
    if not stripped or stripped.startswith(("#", "//", "/*", "*")):
        return
    spans, strings = code_spans(line)
    for lo, hi in spans:
        for m in COMPARE_RE.finditer(line, lo, hi):
            op = m.group(1)
            new = COMPARE_SWAPS[op]
            yield "compare", f"'{op}' to '{new}' at column {m.start() + 1}", \
                line[:m.start()] + new + line[m.end():]
        for m in NUMBER_RE.finditer(line, lo, hi):
            value, suffix = int(m.group(1)), m.group(2) or ""
            moved = value + 1
            yield "const", f"{value} to {moved} at column {m.start() + 1}", \
                line[:m.start()] + str(moved) + suffix + line[m.end():]
    for lo, hi in strings:
        text = line[lo:hi]
        if text in KINDS:
            changed = text[0].lower() + text[1:]
            yield "kind", f'"{text}" to "{changed}" at column {lo}', line[:lo] + changed + line[hi:]
    code = "".join(line[lo:hi] for lo, hi in spans).strip()
    continued = previous and previous[-1] not in ";{}:"
    if (not continued and code.endswith(";") and not code.endswith("};") and code.count(";") == 1 and
            "{" not in code and "}" not in code and not DECLARATION_RE.match(code) and
            not re.match(r"^\w+\s*(\([^)]*\))?\s*:", code)):
        indent = line[:len(line) - len(line.lstrip())]
        yield "delete", "statement removed", indent + ";  // removed\n"


def collect(tree, files):
    mutants = []
    for rel in files:
        lines = (tree / rel).read_text().splitlines(keepends=True)
        total = {}
        for line in lines:
            total[line.strip()] = total.get(line.strip(), 0) + 1
        seen = {}
        previous = ""
        for i, line in enumerate(lines, start=1):
            text = line.strip()
            seen[text] = seen.get(text, 0) + 1
            # Identical lines of a file are told apart by their order, which
            # edits of comments and other lines leave alone.
            code = text if total[text] == 1 else f"{text} #{seen[text]}"
            for kind, description, mutated in line_mutants(line, previous):
                if not mutated.endswith("\n"):
                    mutated += "\n"
                mutants.append(Mutant(len(mutants), rel, i, kind, description, line, mutated, code))
            if not line.strip().startswith("#"):
                code = "".join(line[lo:hi] for lo, hi in code_spans(line)[0]).strip()
                previous = code or previous
    return mutants


def read_equivalents():
    """tools/mutation-equivalent.txt: one survivor per line as
    FILE | MUTATION | CODE | REASON; lines starting with # are notes."""
    known = {}
    if not EQUIVALENT_FILE.exists():
        return known
    for raw in EQUIVALENT_FILE.read_text().splitlines():
        if not raw.strip() or raw.startswith("#"):
            continue
        parts = [p.strip() for p in raw.split(" | ")]
        if len(parts) != 4:
            sys.exit(f"{EQUIVALENT_FILE}: not FILE | MUTATION | CODE | REASON: {raw}")
        known[tuple(parts[:3])] = parts[3]
    return known


def copy_tree(dest, rev):
    """The working tree as it stands, or the commit `rev` of its history."""
    if rev:
        dest.mkdir(parents=True)
        archive = subprocess.run(["git", "-C", str(ROOT), "archive", rev], check=True,
                                 stdout=subprocess.PIPE).stdout
        subprocess.run(["tar", "-x", "-C", str(dest)], input=archive, check=True)
        return

    def ignore(directory, names):
        if Path(directory) == ROOT:
            return [n for n in names if n in {".git", "build"}]
        return []

    shutil.copytree(ROOT, dest, ignore=ignore, symlinks=True)


class Worker:
    def __init__(self, base, index, build_jobs, rev):
        self.tree = base / f"tree{index}"
        self.rev = rev
        self.build = self.tree / "build"
        self.build_jobs = build_jobs

    def prepare(self):
        copy_tree(self.tree, self.rev)
        # Bounds-checked arrays: a mutant that reads past Map or Actors stops
        # the tests instead of reading whatever lies behind.
        subprocess.run(["cmake", "-S", str(self.tree), "-B", str(self.build), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS",
                        "-DVIRNALO_SDL=OFF", "-DVIRNALO_BENCH=OFF"],
                       check=True, stdout=subprocess.DEVNULL)
        self.compile()
        self.limit = None
        started = time.time()
        if self.test() != "survived":
            raise RuntimeError(f"the fast tests fail on the unchanged tree {self.tree}")
        self.limit = max(TIME_FLOOR, TIME_FACTOR * (time.time() - started))

    def compile(self):
        done = subprocess.run(["cmake", "--build", str(self.build), "--target", "virnalo_tests",
                               "-j", str(self.build_jobs)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=BUILD_TIMEOUT)
        return done.returncode == 0

    def test(self):
        try:
            done = subprocess.run([str(self.build / "virnalo_tests"), "--gtest_filter=" + FAST_FILTER,
                                   "--gtest_fail_fast", "--gtest_brief=1"], cwd=self.build,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=self.limit)
        except subprocess.TimeoutExpired:
            return "timeout"
        return "survived" if done.returncode == 0 else "killed"

    def run(self, mutant):
        path = self.tree / mutant.file
        lines = path.read_text().splitlines(keepends=True)
        assert lines[mutant.line - 1] == mutant.original
        lines[mutant.line - 1] = mutant.mutated
        path.write_text("".join(lines))
        try:
            if not self.compile():
                return "stillborn"
            return self.test()
        finally:
            lines[mutant.line - 1] = mutant.original
            path.write_text("".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--jobs", type=int, default=4, help=f"mutants at a time (at most {MAX_JOBS})")
    ap.add_argument("--build-jobs", type=int, default=2, help="compiler jobs of each mutant's build")
    ap.add_argument("--every", type=int, default=1, help="run only every K-th mutant")
    ap.add_argument("--offset", type=int, default=0, help="which of the K (0 to K-1)")
    ap.add_argument("--files", nargs="*", help="files to mutate (default src/game/*.cpp)")
    ap.add_argument("--list", action="store_true", help="list the mutants and stop")
    ap.add_argument("--report", help="also write the report to this file")
    ap.add_argument("--keep", action="store_true", help="keep the trees under /tmp")
    ap.add_argument("--rev", help="sweep this commit instead of the working tree")
    ap.add_argument("--results", help="keep each mutant's outcome in this file (JSON)")
    ap.add_argument("--from-results", nargs="+", help="report the outcomes kept by --results "
                    "again, against the equivalents as they stand now, without running anything; "
                    "with several files, a later file's outcome of a mutant wins")
    args = ap.parse_args()
    jobs = max(1, min(args.jobs, MAX_JOBS))

    base = Path(tempfile.mkdtemp(prefix="mutation-sweep-"))
    source = ROOT
    if args.rev:
        source = base / "source"
        copy_tree(source, args.rev)
    files = args.files or sorted(str(p.relative_to(source))
                                 for p in (source / "src/game").glob("*.cpp"))
    mutants = collect(source, files)
    chosen = [m for m in mutants if m.number % args.every == args.offset % args.every]
    if args.list:
        for m in chosen:
            print(f"{m.number:4} {m.file}:{m.line} {m.kind}: {m.description}: {m.code}")
        print(f"{len(chosen)} of {len(mutants)} mutants")
        shutil.rmtree(base, ignore_errors=True)
        return 0

    started = time.time()
    if args.from_results:
        shutil.rmtree(base, ignore_errors=True)
        by_key, seconds = {}, 0.0
        for name in args.from_results:
            kept = json.loads(Path(name).read_text())
            by_key.update({tuple(k): v for k, v in kept["outcomes"]})
            seconds += kept["seconds"]
        missing = [m for m in chosen if m.key() not in by_key]
        if missing:
            sys.exit(f"no outcome kept for {len(missing)} mutants, e.g. {missing[0].key()}")
        results = {m.number: by_key[m.key()] for m in chosen}
        return report(args, files, mutants, chosen, results, seconds)
    try:
        results = sweep(args, base, jobs, chosen)
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)
    seconds = time.time() - started
    if args.results:
        Path(args.results).write_text(json.dumps({
            "seconds": seconds,
            "outcomes": [[list(m.key()), results[m.number]] for m in chosen]}, indent=0))
    return report(args, files, mutants, chosen, results, seconds)


def sweep(args, base, jobs, chosen):
    """Runs the chosen mutants; their outcomes by number."""
    print(f"{len(chosen)} mutants, {jobs} at a time, in {base}", flush=True)
    started = time.time()
    workers = [Worker(base, i, args.build_jobs, args.rev) for i in range(jobs)]
    with ThreadPoolExecutor(jobs) as pool:
        list(pool.map(lambda w: w.prepare(), workers))
    print(f"trees ready after {time.time() - started:.0f} s", flush=True)

    free = list(workers)
    free_lock = threading.Lock()
    results = {}
    done_count = [0]

    def run_one(m):
        with free_lock:
            w = free.pop()
        try:
            outcome = w.run(m)
        finally:
            with free_lock:
                free.append(w)
        with free_lock:
            results[m.number] = outcome
            done_count[0] += 1
            if outcome != "killed":
                print(f"  [{done_count[0]}/{len(chosen)}] {outcome}: {m.file}:{m.line} "
                      f"{m.description}: {m.code}", flush=True)
        return outcome

    # In file order, so that a tree seldom has two files to rebuild.
    with ThreadPoolExecutor(jobs) as pool:
        list(pool.map(run_one, chosen))
    return results


def report(args, files, mutants, chosen, results, seconds):
    known = read_equivalents()
    timeouts = [m for m in chosen if results[m.number] == "timeout"]
    killed = [m for m in chosen if results[m.number] in ("killed", "timeout")]
    survived = [m for m in chosen if results[m.number] == "survived"]
    stillborn = [m for m in chosen if results[m.number] == "stillborn"]
    untestable = [m for m in survived if known.get(m.key(), "").startswith("untestable:")]
    equivalent = [m for m in survived if m.key() in known and m not in untestable]
    holes = [m for m in survived if m.key() not in known]

    out = []
    sample = "all" if args.every == 1 else f"every {args.every}th (offset {args.offset % args.every})"
    out.append(f"Mutation sweep over {', '.join(files)}"
               + (f" at {args.rev}" if args.rev else ""))
    out.append(f"mutants: {len(mutants)}, run: {len(chosen)} ({sample}), fast tests: "
               f"--gtest_filter={FAST_FILTER}")
    out.append(f"killed {len(killed)} ({len(timeouts)} by the time limit), "
               f"survived {len(survived)} ({len(equivalent)} equivalent, "
               f"{len(untestable)} untestable here, {len(holes)} unexplained), "
               f"stillborn {len(stillborn)}; {seconds:.0f} s")
    by_kind = {}
    for m in chosen:
        by_kind.setdefault(m.kind, [0, 0])
        by_kind[m.kind][0 if m in killed else 1] += results[m.number] != "stillborn"
    out.append("by mutation: " + ", ".join(f"{k} {v[0]} killed / {v[1]} survived"
                                           for k, v in sorted(by_kind.items())))
    if timeouts:
        out.append("killed by the time limit:")
        out += [f"  {m.file}:{m.line} {m.description}: {m.code}" for m in timeouts]
    if holes:
        out.append("survivors:")
        out += [f"  {m.file}:{m.line} {m.description}: {m.code}" for m in holes]
    for title, group in (("equivalent:", equivalent), ("untestable here:", untestable)):
        if group:
            out.append(title)
            out += [f"  {m.file}:{m.line} {m.description}: {m.code} -- {known[m.key()]}"
                    for m in group]
    text = "\n".join(out) + "\n"
    print(text, end="")
    if args.report:
        Path(args.report).write_text(text)
    return 1 if holes else 0


if __name__ == "__main__":
    sys.exit(main())
