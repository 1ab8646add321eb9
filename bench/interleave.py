#!/usr/bin/env python3
"""Times commands in interleaved rounds and writes hyperfine-style JSON (median wall time,
user and system time per run).

usage: interleave.py OUT.json RUNS WARMUP PREPARE -- NAME CMD [NAME CMD ...]

Each round runs every command once, each after PREPARE (a shell command, not timed). On a
machine shared with other people's builds the load drifts over minutes; running the commands
in turn, rather than all runs of one command and then the next, gives each the same drift.
"""
import json
import resource
import statistics
import subprocess
import sys
import time

out_path, runs, warmup, prepare, sep, *pairs = sys.argv[1:]
assert sep == "--" and len(pairs) % 2 == 0, __doc__
commands = list(zip(pairs[0::2], pairs[1::2]))
samples = {name: [] for name, _ in commands}


def run(cmd):
    subprocess.run(prepare, shell=True, check=True)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, shell=True, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


for round_no in range(int(warmup) + int(runs)):
    for name, cmd in commands:
        sample = run(cmd)
        if round_no >= int(warmup):
            samples[name].append(sample)
subprocess.run(prepare, shell=True, check=True)

results = []
for name, cmd in commands:
    s = samples[name]
    results.append({
        "command": name,
        "median": statistics.median(x[0] for x in s),
        "user": statistics.median(x[1] for x in s),
        "system": statistics.median(x[2] for x in s),
        "times": [x[0] for x in s],
    })
with open(out_path, "w") as f:
    json.dump({"results": results}, f, indent=1)
