#!/usr/bin/env python3
"""scripts/bench-goals.py held against small goal, issue and result files: a figure over
its goal fails, and so does a figure an issue set a goal for that the goals hold without
one or leave out, measured or not."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "bench-goals.py")


def run(goals, issues, results):
    """The script's exit code and output over the three files' texts (issues None: no file)."""
    with tempfile.TemporaryDirectory() as folder:
        paths = {}
        for name, text in (("goals.txt", goals), ("issue-goals.txt", issues), ("results.txt", results)):
            if text is None:
                continue
            paths[name] = os.path.join(folder, name)
            with open(paths[name], "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, paths["goals.txt"], paths["results.txt"]],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stdout


RESULTS = "# some_bench (load 1.0)\nfast_ms 5 ms\nfast_ms_syncs 2\nfree_ms 7 ms\n"


class BenchGoals(unittest.TestCase):
    def test_cases(self):
        cases = [
            # what, goals, issue goals, results, exit code
            ("within its goal", "fast_ms 10 ms 3\nfree_ms - ms -\n", None, RESULTS, 0),
            ("over its goal", "fast_ms 4 ms -\n", None, RESULTS, 1),
            ("syncs over their bound", "fast_ms 10 ms 1\n", None, RESULTS, 1),
            ("a goal not printed", "fast_ms 10 ms -\ngone_ms 5 ms -\n", None, RESULTS, 1),
            ("an issue's figure with its goal", "fast_ms 10 ms -\n", "fast_ms 26 # under 10 ms\n", RESULTS, 0),
            ("an issue's figure without a goal", "free_ms - ms -\n", "free_ms 26 # under 10 ms\n", RESULTS, 1),
            ("an issue's figure without a goal, not measured", "free_ms - ms -\n", "free_ms 26\n",
             "# some_bench (load 1.0)\n", 1),
            ("an issue's figure the goals leave out", "fast_ms 10 ms -\n", "other_ms 40\n", RESULTS, 1),
        ]
        for what, goals, issues, results, code in cases:
            with self.subTest(what):
                got, out = run(goals, issues, results)
                self.assertEqual(got, code, out)

    def test_the_missing_goal_names_its_issue(self):
        _, out = run("free_ms - ms -\n", "free_ms 26\n", RESULTS)
        self.assertIn("issue 26", out)


if __name__ == "__main__":
    unittest.main()
