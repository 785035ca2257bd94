#!/usr/bin/env python3
"""Checks the level sources against the rules that the game's loader and
play step impose, before any solution is searched:

  levellint.py DATA_DIR [LEVEL...]      (LEVEL like 1_3 or 2_X; default all)

- the character falls from column 0, rows 6-7, onto ground that it can stand
  on above the water line;
- every actor stands where the play step keeps it (not in column 0, not in
  the last three columns or rows, resting above the water line);
- one goal and exactly two special treasures;
- nothing can be stood on at or below the water line, so every pit is deadly
  and nothing rests out of sight;
- rows have one length, and only known cells are used;
- no trap: every place that the character can reach by walking, falling and
  jumping (taken coarsely, cell by cell) still leads on to the goal or to a
  pit, so a player never ends up stuck with no way on and no way to lose.
"""
import sys
from pathlib import Path

import re

CELLS_HEADER = Path(__file__).resolve().parent.parent / "src" / "game" / "Cells.h"


def read_cells_header():
    """The level legend and the numbers that the game's own header holds."""
    text = CELLS_HEADER.read_text()
    numbers = {m[0]: int(m[1]) for m in re.findall(r"constexpr int32_t (\w+) = (\d+);", text)}
    legend_block = text.split("// legend-begin", 1)[1].split("// legend-end", 1)[0]
    legend = {m[0]: m[2] for m in re.findall(r"\{'(.)', (\w+), \"([\w-]+)\"\}", legend_block)}
    return numbers, legend


NUMBERS, LEGEND = read_cells_header()
TILE = NUMBERS["TileSize"]
RAISE = NUMBERS["PlacedRaise"]
FEET = NUMBERS["BoxBottom"] + 1  # the box's bottom edge, one pixel into the ground
CELLS = set(LEGEND)
SOLID = {ch for ch, kind in LEGEND.items() if kind in ("solid", "crumbling")}
ACTORS = {ch for ch, kind in LEGEND.items() if kind in ("actor", "flying-actor")}
FALLING = {ch for ch, kind in LEGEND.items() if kind == "actor"}  # all but the flyer fall


def load(path):
    rows = [l.rstrip("\r\n") for l in path.read_text().splitlines()]
    rows = [r for r in rows if not r.startswith(";")]
    while rows and rows[-1] == "":
        rows.pop()
    return rows


def water_of(data, world, level):
    lines = (data / "waterlevel.dat").read_text().splitlines()
    lvl = 1 if level == "X" else int(level)
    return int(lines[(world - 1) * 9 + lvl - 1])


def traps(grid, w, h, water):
    """Cells the character can stand in, reached from the start, from which
    neither the goal nor the water can be reached. Moves are coarse: a step
    to either side (falling where nothing holds it), a jump of up to one row
    up over a gap of up to two columns, or level or downwards over up to
    three."""

    def solid(c, r):
        if c < 0:
            return True
        if c >= w or r >= h:
            return True
        if r < 0:
            return False
        return grid[r][c] in SOLID

    def fall(c, r):
        while not solid(c, r + 1):
            r += 1
            if TILE * (r + 1) - FEET > TILE * water:
                return "water"
        return (c, r)

    def moves(c, r):
        out = []
        # Standing on a crumbling cell: it gives way.
        if 0 <= c < w and r + 1 < h and grid[r + 1][c] == "c":
            rr = r + 1
            while not solid(c, rr + 1):
                rr += 1
                if TILE * (rr + 1) - FEET > TILE * water:
                    break
            out.append("water" if TILE * (rr + 1) - FEET > TILE * water else (c, rr))
        for d in (-1, 1):
            if not solid(c + d, r):
                out.append(fall(c + d, r))
        if not solid(c, r - 1):
            for d in (-3, -2, -1, 1, 2, 3):
                cc = c + d
                path = range(min(c, cc), max(c, cc) + 1)
                if all(not solid(x, r - 1) for x in path) and not solid(cc, r - 1) and solid(cc, r):
                    out.append((cc, r - 1))
            for d in (-4, -3, -2, 2, 3, 4):
                cc = c + d
                path = range(min(c, cc), max(c, cc) + 1)
                if all(not solid(x, r) and not solid(x, r - 1) for x in path):
                    out.append(fall(cc, r))
        return out

    goal = next(((c, r) for r in range(h) for c in range(w) if grid[r][c] == "G"), None)
    start = fall(0, 6)
    if start == "water" or goal is None:
        return []
    seen, stack, edges = {start}, [start], {}
    while stack:
        s = stack.pop()
        edges[s] = moves(*s)
        for t in edges[s]:
            if t != "water" and t not in seen:
                seen.add(t)
                stack.append(t)
    # Backwards from the goal's cell and the water.
    good = set()
    changed = True
    gc, gr = goal
    for s in seen:
        if abs(s[0] - gc) <= 1 and s[1] == gr:
            good.add(s)
    while changed:
        changed = False
        for s in seen:
            if s not in good and any(t == "water" or t in good for t in edges[s]):
                good.add(s)
                changed = True
    return sorted(seen - good)


def lint(data, name):
    problems = []
    rows = load(data / "levels" / f"{name}.txt")
    world, level = int(name[0]), name[2:]
    water = water_of(data, world, level)
    h = len(rows)
    w = max(len(r) for r in rows)
    if any(len(r) != w for r in rows):
        problems.append("rows differ in length")
    grid = [r.ljust(w, ".") for r in rows]

    def cell(c, r):
        if c >= w or r >= h:
            return "#"  # outside the map: solid cells
        return grid[r][c]

    for r, line in enumerate(grid):
        for c, ch in enumerate(line):
            if ch not in CELLS:
                problems.append(f"unknown cell {ch!r} at {c},{r}")
    if w > 200 or h > 200:
        problems.append("larger than 200 x 200")
    if water > h - 2:
        problems.append(f"water row {water} leaves pits that a character survives in")

    # The start: column 0 open from the top to its ground.
    ground0 = next((r for r in range(h) if cell(0, r) in SOLID), None)
    if ground0 is None or ground0 < 8:
        problems.append("no ground under the start, or ground above the start rows")
    elif any(cell(0, r) != "." for r in range(ground0)):
        problems.append("column 0 not open above its ground")
    elif TILE * ground0 - FEET > TILE * water:
        problems.append("the start's ground lies below the water line")

    # Surfaces at or below the water line: a resting place out of sight.
    for c in range(w):
        for r in range(1, h):
            if cell(c, r) in SOLID and cell(c, r - 1) not in SOLID and TILE * r - FEET <= TILE * water:
                if r >= water:
                    problems.append(f"surface at {c},{r} lies out of sight below the water line")

    goals = specials = 0
    for r in range(h):
        for c in range(w):
            ch = grid[r][c]
            if ch not in ACTORS:
                continue
            goals += ch == "G"
            specials += ch == "$"
            if c == 0:
                problems.append(f"actor {ch} at {c},{r} in column 0 can never be touched")
            if c > w - 4:
                problems.append(f"actor {ch} at {c},{r} too near the right edge")
            rest = r
            if ch in FALLING:
                while cell(c, rest + 1) not in SOLID and rest < h + 5:
                    rest += 1
                if rest >= h:
                    problems.append(f"actor {ch} at {c},{r} falls out of the map")
                    continue
                y = TILE * (rest + 1) - FEET
            else:
                y = TILE * r - RAISE
            if y > TILE * (h - 3):
                problems.append(f"actor {ch} at {c},{r} rests in the last three rows")
            if ch in FALLING and rest != r:
                problems.append(f"actor {ch} at {c},{r} is not on the ground (falls to row {rest})")
    stuck = traps(grid, w, h, water)
    if stuck:
        problems.append("traps (no way on, no way to lose) at " +
                        ", ".join(f"{c},{r}" for c, r in stuck[:8]) + (" ..." if len(stuck) > 8 else ""))
    if goals != 1:
        problems.append(f"{goals} goals")
    if specials != 2:
        problems.append(f"{specials} special treasures")
    return problems, (w, h, water)


def main():
    data = Path(sys.argv[1])
    names = sys.argv[2:] or sorted(p.stem for p in (data / "levels").glob("*.txt"))
    bad = 0
    for name in names:
        problems, (w, h, water) = lint(data, name)
        status = "ok" if not problems else f"{len(problems)} problem(s)"
        print(f"{name}: {w} x {h}, water {water}: {status}")
        for p in problems:
            print("   ", p)
        bad += bool(problems)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
