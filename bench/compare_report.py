#!/usr/bin/env python3
"""Prints compare.sh's table: medians, MB/s of output, and each figure as a ratio to ours.

Arguments: the results folder of compare.sh, the corpus's bytes and its number of files.
Ratios are "ours is N times as fast" (their time / our time); CPU is user + system time, which
other people's work on a shared machine disturbs less than the wall clock.
"""
import json
import sys
from pathlib import Path

results = Path(sys.argv[1])
corpus_bytes = int(sys.argv[2])
corpus_files = int(sys.argv[3])
MB = 1e6


def load(name):
    runs = json.loads((results / name).read_text())["results"]
    return {r["command"]: r for r in runs}


def cpu(r):
    return r["user"] + r["system"]


restore = load("restore.json")
create = load("create.json")
sizes = dict(line.split() for line in (results / "sizes.txt").read_text().splitlines())
ours = {k: restore["cabtool extract " + k] for k in ("EC2 level 1", "EC2 level 6", "ECS")}

print(f"\ncorpus: {corpus_files} files, {corpus_bytes / MB:.1f} MB; output to a RAM folder; "
      f"medians of {len(ours['ECS']['times'])} runs")
print("\nRESTORE                         wall s    MB/s   CPU s | ours as fast as it, x (wall / CPU)")
print("                                                       |   EC2-1        EC2-6        ECS")
for name, r in restore.items():
    wall = r["median"]
    row = f"{name:<30} {wall:7.3f} {corpus_bytes / MB / wall:7.0f} {cpu(r):7.3f} |"
    for o in ours.values():
        row += f"  {wall / o['median']:4.2f}/{cpu(r) / cpu(o):4.2f}"
    print(row)

print("\nTARGETS (wall-clock ratios; CPU ratios in brackets)")


def target(text, mine, theirs, want):
    wall = theirs["median"] / mine["median"]
    c = cpu(theirs) / cpu(mine)
    mark = "ok" if wall >= want else "MISSED"
    print(f"  {text:<44} {wall:5.2f} [{c:4.2f}]  want >= {want:<4} {mark}")


for level in ("EC2 level 1", "EC2 level 6"):
    target(f"{level} vs cabextract", ours[level], restore["cabextract"], 1.3)
    target(f"{level} vs unzip", ours[level], restore["unzip (zip -6)"], 1.7)
    target(f"{level} vs gcab -x", ours[level], restore["gcab -x"], 0.95)
cp = restore["cp -r (I/O limit)"]
ecs_vs_cp = cp["median"] / ours["ECS"]["median"]
print(f"  {'ECS vs cp -r':<44} {ecs_vs_cp:5.2f} [{cpu(cp) / cpu(ours['ECS']):4.2f}]  want >= 0.8  "
      f"{'ok' if ecs_vs_cp >= 0.8 else 'MISSED'}")

mine = create["cabtool create --method ec2 --level 6"]
gcab = create["gcab -c -z"]
size_ours, size_gcab = int(sizes["ec2-6"]), int(sizes["gcab"])
print("\nCREATE                                  wall s    MB/s   CPU s       size  ratio to ours")
for name, r, size in (("cabtool create ec2 level 6", mine, size_ours), ("gcab -c -z", gcab, size_gcab)):
    print(f"{name:<38} {r['median']:7.2f} {corpus_bytes / MB / r['median']:7.1f} {cpu(r):7.2f} "
          f"{size:>10}  time x{r['median'] / mine['median']:4.2f} size x{size / size_ours:5.3f}")
for name in ("ec2-1", "ecs", "zip"):
    t = float((results / f"create-{name}.time").read_text().split()[-1])
    size = int(sizes[name])
    print(f"{'  (once) ' + name:<38} {t:7.2f} {corpus_bytes / MB / t:7.1f} {'':>7} {size:>10}  "
          f"size x{size / size_ours:5.3f}")
faster = gcab["median"] / mine["median"]
size_gap = size_ours / size_gcab - 1
print(f"  target: no slower than gcab -c -z ({faster:4.2f}x {'ok' if faster >= 1 else 'MISSED'}), "
      f"size within 3 % ({size_gap * 100:+.2f} % {'ok' if abs(size_gap) <= 0.03 else 'MISSED'})")

print("\nPEAK MEMORY of cabtool extract (max RSS)")
for line in (results / "memory.txt").read_text().splitlines():
    name, size, kb = line.split()
    print(f"  {name:<10} archive {int(size) / MB:8.1f} MB   peak {int(kb) / 1024:6.1f} MB")
