#!/usr/bin/env python3
"""Holds the figures of a benchmark run against their goals.

    bench-goals.py GOALS RESULTS
    bench-goals.py --ran GOALS RESULTS

GOALS (bench/goals.txt) has a line per figure: its name, its goal, its unit, the bound
of its syncs, and the name of its syncs figure when that is not NAME_syncs; "#" starts a
comment. A goal is a most ("0.5": at most), a least (">=1000000", for rates) or "-" for
none; a bound is a most or "-". RESULTS holds the benchmarks' `name value unit` lines as
scripts/benchmarks.sh collects them, each benchmark's after its line `# NAME (load L)`.
A figure printed more than once (one search of several) counts with its worst value.

Prints a markdown table of every figure of GOALS with its syncs and the load it was
measured at, and exits 1 when a figure is over its goal, its syncs are over their bound,
or a figure with a goal or bound was not printed. issue-goals.txt beside GOALS names the
figures an issue set a goal for (the figure and the issue, a line each): such a figure
without a goal in GOALS, or missing from it, fails too, measured or not.

With --ran (a run at small sizes, scripts/benchmarks.sh --small) the values are not held
against anything: each benchmark that GOALS has a part for ("# NAME_bench" and the
figures below it) must have run to its end and printed each of its figures, a figure's
numbers (the sizes in its name) aside. Exits 1 naming each that failed or fell silent.
"""
import os
import re
import sys

SECONDS = {"s": 1.0, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}
LOAD = re.compile(r"# \S+ \(load ([0-9.]+)\)")


def read_goals(path):
    """[(name, goal, at_least, unit, bound, syncs_name)]; goal and bound None where unset."""
    goals = []
    for line in open(path, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        name, goal, unit, bound = words[:4]
        syncs_name = words[4] if len(words) > 4 else name + "_syncs"
        at_least = goal.startswith(">=")
        goal = goal.removeprefix(">=")
        goals.append((name, None if goal == "-" else float(goal), at_least, unit,
                      None if bound == "-" else float(bound), syncs_name))
    return goals


def read_issue_goals(path):
    """{name: issue}: the figures an issue set a goal for; none when the file is absent."""
    if not os.path.exists(path):
        return {}
    named = {}
    for line in open(path, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if words:
            named[words[0]] = words[1]
    return named


def read_results(path):
    """{name: [(value, unit or None, load)]}: every time a figure was printed."""
    figures, load = {}, ""
    for line in open(path, encoding="utf-8"):
        if line.startswith("#"):
            match = LOAD.match(line)
            load = match.group(1) if match else load
            continue
        words = line.split()
        try:
            value = float(words[1])
        except (IndexError, ValueError):
            continue
        unit = words[2] if len(words) > 2 and not re.match(r"[-0-9\"(]", words[2]) else None
        figures.setdefault(words[0], []).append((value, unit, load))
    return figures


def in_unit(value, unit, wanted):
    """The value in the goal's unit; a figure printed without a unit is in the goal's."""
    if unit in SECONDS and wanted in SECONDS:
        return value * SECONDS[unit] / SECONDS[wanted]
    return value


def number(value):
    """A figure as people read it: four digits, large ones whole with thousands marks."""
    return f"{value:,.0f}" if abs(value) >= 10000 else f"{value:.4g}"


def row(goal_line, figures, issue=None):
    """The table's row of one figure and whether it missed its goal or bound; `issue`
    the one that set the figure a goal, which a figure without one then misses."""
    name, goal, at_least, unit, bound, syncs_name = goal_line
    if goal is None and issue is not None:
        return f"| `{name}` | none, issue {issue} set one | | | | ✗ |", True
    shown_goal = "—" if goal is None else f"{'≥ ' if at_least else '< '}{number(goal)} {unit}"
    shown_bound = "—" if bound is None else number(bound)
    if name not in figures:
        held = goal is not None or bound is not None
        return f"| `{name}` | {shown_goal} | not printed | | {shown_bound} | {'✗' if held else ''} |", held
    values = [(in_unit(v, u, unit), load) for v, u, load in figures[name]]
    value, load = (min if at_least else max)(values)
    syncs = max((v for v, _, _ in figures.get(syncs_name, [])), default=None)
    over_goal = goal is not None and (value < goal if at_least else value > goal)
    over_bound = bound is not None and syncs is not None and syncs > bound
    mark = "✗" if over_goal or over_bound else "✓" if goal is not None or bound is not None else ""
    shown_syncs = "" if syncs is None else number(syncs)
    shown_value = f"{number(value)} {unit}" + (f" (load {load})" if load else "")
    return f"| `{name}` | {shown_goal} | {shown_value} | {shown_syncs} | {shown_bound} | {mark} |", mark == "✗"


BENCH = re.compile(r"# ([a-z0-9_]+_bench)\b")


def sized(name):
    """A figure's name with its sizes left out: "rueber_artikel_1000000" as "rueber_artikel_#"."""
    return re.sub(r"[0-9]+", "#", name)


def goals_by_bench(path):
    """{benchmark: [figure]}: the figures of GOALS under each benchmark's part."""
    parts, bench = {}, None
    for line in open(path, encoding="utf-8"):
        match = BENCH.match(line)
        if match:
            bench = match.group(1)
            parts.setdefault(bench, [])
            continue
        words = line.split("#", 1)[0].split()
        if words and bench:
            parts[bench].append(words[0])
    return parts


def ran(goals_path, results_path):
    """The check of a small run: 1 when a benchmark failed or a figure was not printed."""
    printed, failed, bench = {}, set(), None
    for line in open(results_path, encoding="utf-8"):
        header = re.match(r"# (\S+) \(load ", line)
        if header:
            bench = header.group(1)
            printed.setdefault(bench, set())
        elif re.match(r"# \S+ FAILED", line):
            failed.add(bench)
        elif bench and line.split() and not line.startswith("#"):
            printed[bench].add(sized(line.split()[0]))
    problems = []
    for bench, figures in goals_by_bench(goals_path).items():
        if bench not in printed:
            problems.append(f"{bench}: did not run")
            continue
        if bench in failed:
            problems.append(f"{bench}: failed")
        silent = [f for f in figures if sized(f) not in printed[bench]]
        if silent:
            problems.append(f"{bench}: printed no {', '.join(silent)}")
    for problem in problems:
        print(problem)
    print(f"{len(printed)} benchmarks ran, {len(problems)} failed or fell silent.")
    return 1 if problems else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--ran":
        return ran(sys.argv[2], sys.argv[3])
    if len(sys.argv) != 3:
        sys.exit("usage: bench-goals.py [--ran] GOALS RESULTS")
    goals, figures = read_goals(sys.argv[1]), read_results(sys.argv[2])
    named = read_issue_goals(os.path.join(os.path.dirname(sys.argv[1]), "issue-goals.txt"))
    print("| figure | goal | time | syncs | bound | |")
    print("|---|---|---|---|---|---|")
    missed = 0
    for goal_line in goals:
        line, bad = row(goal_line, figures, named.get(goal_line[0]))
        print(line)
        missed += bad
    held = {goal_line[0] for goal_line in goals}
    for name, issue in named.items():
        if name not in held:
            print(f"| `{name}` | not in the goals, issue {issue} set one | | | | ✗ |")
            missed += 1
    print(f"\n{missed} of {len(goals)} figures over their goal or bound, not printed, or without the goal an issue set.")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
