#!/usr/bin/env bash
# bench/compare.sh — times cabtool side by side with the tools a user would otherwise pick, on
# one corpus of files from this machine, in one run:
#   restore: cabtool extract (EC2 level 1 and 6, ECS) vs gcab -x and cabextract on a
#            gcab -c -z cabinet vs unzip of a zip -6 archive, with cp -r as the I/O limit
#   create:  cabtool create --method ec2 vs gcab -c -z (time and size)
#   memory:  peak RSS of restoring a 1 GB archive (and of the corpus-sized one)
# Medians of repeated runs, taken in interleaved rounds (interleave.py) so that the load of a
# shared machine drifts alike for every tool; every figure is also given as a ratio to ours.
#
# Settings (environment): BENCH_BUILD (tree under build/, default native), BENCH_WORK (RAM
# folder, default /dev/shm/cabbench), BENCH_MB (corpus size, default 211), BENCH_RUNS (restore
# runs, default 7), BENCH_CREATE_RUNS (default 3), BENCH_SKIP_1GB=1 (no 1 GB memory run).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../scripts/lib/common.sh"

BUILD=${BENCH_BUILD:-native}
WORK=${BENCH_WORK:-/dev/shm/cabbench}
MB=${BENCH_MB:-211}
RUNS=${BENCH_RUNS:-7}
CREATE_RUNS=${BENCH_CREATE_RUNS:-3}

ensure_packages gcab cabextract zip unzip time python3
build_tree "$BUILD"
CABTOOL=$ROOT/build/$BUILD/bin/cabtool
TIMER=$HERE/interleave.py

mkdir -p "$WORK"
CORPUS=$WORK/corpus
if [ ! -f "$WORK/corpus.$MB" ] || [ ! -d "$CORPUS" ]; then
  log "corpus ($MB MB)"
  rm -f "$WORK"/corpus.*
  "$HERE/corpus.sh" "$CORPUS" "$MB"
  touch "$WORK/corpus.$MB"
fi
BYTES=$(find "$CORPUS" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
FILES=$(find "$CORPUS" -type f | wc -l)
OUT=$WORK/out
RESULTS=$WORK/results
rm -rf "$RESULTS"
mkdir -p "$RESULTS"

# --- archives --------------------------------------------------------------------------------
# gcab takes files, not folders: a list in sorted order, relative to the corpus.
(cd "$CORPUS" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$WORK/files.txt"
cat >"$WORK/gcab-create.sh" <<EOF
#!/usr/bin/env bash
# One gcab call with every file (xargs could split the list and overwrite the cabinet).
cd "$CORPUS" && mapfile -t files <"$WORK/files.txt" && exec gcab -c -z "$WORK/corpus.cab" "\${files[@]}"
EOF
chmod +x "$WORK/gcab-create.sh"

log "create: cabtool (EC2 level 6) and gcab -c -z, $CREATE_RUNS runs each"
"$TIMER" "$RESULTS/create.json" "$CREATE_RUNS" 0 true -- \
  "cabtool create --method ec2 --level 6" \
  "$CABTOOL create --quiet --method ec2 --level 6 $WORK/ec2-6.cab $CORPUS" \
  "gcab -c -z" "$WORK/gcab-create.sh"
log "create: the other archives (timed once)"
for spec in "ec2-1:--method ec2 --level 1" "ecs:--method ecs"; do
  name=${spec%%:*}
  /usr/bin/time -f "%e" -o "$RESULTS/create-$name.time" \
    "$CABTOOL" create --quiet ${spec#*:} "$WORK/$name.cab" "$CORPUS"
done
(cd "$CORPUS" && rm -f "$WORK/corpus.zip" &&
  /usr/bin/time -f "%e" -o "$RESULTS/create-zip.time" zip -6 -q -r -X "$WORK/corpus.zip" .)

# --- restore ---------------------------------------------------------------------------------
log "restore: $RUNS runs each into $OUT"
EXTRACT="$CABTOOL extract --full-path --yes"
"$TIMER" "$RESULTS/restore.json" "$RUNS" 1 "rm -rf $OUT" -- \
  "cabtool extract EC2 level 1" "$EXTRACT $WORK/ec2-1.cab $OUT" \
  "cabtool extract EC2 level 6" "$EXTRACT $WORK/ec2-6.cab $OUT" \
  "cabtool extract ECS" "$EXTRACT $WORK/ecs.cab $OUT" \
  "gcab -x" "gcab -x -C $OUT $WORK/corpus.cab" \
  "cabextract" "cabextract -q -d $OUT $WORK/corpus.cab" \
  "unzip (zip -6)" "unzip -q -o $WORK/corpus.zip -d $OUT" \
  "cp -r (I/O limit)" "cp -r $CORPUS $OUT"

# Every tool must have restored the same bytes, or its time means nothing.
log "checking the restored files"
for a in ec2-1 ec2-6 ecs; do
  rm -rf "$OUT" && $EXTRACT "$WORK/$a.cab" "$OUT"
  diff -rq "$CORPUS" "$OUT/corpus" >/dev/null || { echo "cabtool $a restored other bytes" >&2; exit 1; }
done
rm -rf "$OUT" && gcab -x -C "$OUT" "$WORK/corpus.cab" >/dev/null
diff -rq "$CORPUS" "$OUT" >/dev/null || { echo "gcab restored other bytes" >&2; exit 1; }
rm -rf "$OUT"

# --- peak memory ---------------------------------------------------------------------------
peak_kb() { /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1; }
{
  for a in ec2-6 ecs; do
    rm -rf "$OUT"
    echo "$a $(stat -c %s "$WORK/$a.cab") $(peak_kb $EXTRACT "$WORK/$a.cab" "$OUT")"
  done
  if [ "${BENCH_SKIP_1GB:-0}" != 1 ]; then
    # As many copies of the corpus (hard links) as one archive may hold (its total size is a
    # 32-bit number): with the default corpus, archives of 1.0 GB (EC2) and 1.2 GB (ECS).
    copies=$(( 2147483647 / BYTES ))
    log "memory: big archives (the corpus $copies times, hard links)"
    rm -rf "$WORK/big" && mkdir -p "$WORK/big"
    for i in $(seq "$copies"); do cp -al "$CORPUS" "$WORK/big/copy$i"; done
    for spec in "big-ec2:--method ec2 --level 1" "big-ecs:--method ecs"; do
      name=${spec%%:*}
      "$CABTOOL" create --quiet ${spec#*:} "$WORK/$name.cab" "$WORK/big"
      rm -rf "$OUT"
      echo "$name $(stat -c %s "$WORK/$name.cab") $(peak_kb $EXTRACT "$WORK/$name.cab" "$OUT")"
      rm -rf "$OUT" "$WORK/$name.cab"
    done
    rm -rf "$WORK/big"
  fi
} >"$RESULTS/memory.txt"
rm -rf "$OUT"

for f in ec2-1 ec2-6 ecs; do stat -c "$f %s" "$WORK/$f.cab"; done >"$RESULTS/sizes.txt"
stat -c "gcab %s" "$WORK/corpus.cab" >>"$RESULTS/sizes.txt"
stat -c "zip %s" "$WORK/corpus.zip" >>"$RESULTS/sizes.txt"

python3 "$HERE/compare_report.py" "$RESULTS" "$BYTES" "$FILES" | tee "$RESULTS/report.txt"
