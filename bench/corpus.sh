#!/usr/bin/env bash
# bench/corpus.sh DEST [MB] — builds the benchmark corpus from files already on this machine:
# a mix of programs, shared libraries, text and already-compressed files, about MB megabytes
# (default 211). No downloads. The pick is deterministic for a given set of installed files:
# a seeded shuffle of sorted lists, capped per category and per file. Every file gets the
# same date-time so that archives of the corpus are reproducible.
set -euo pipefail

DEST=${1:?usage: corpus.sh DEST [MB]}
MB=${2:-211}
export LC_ALL=C

# category  share-of-total(%)  roots...  -- find predicate
CATEGORIES=(
  "bin     22  /usr/bin /usr/sbin /usr/libexec"
  "lib     26  /usr/lib/x86_64-linux-gnu /usr/lib/gcc"
  "text    24  /usr/include /usr/share/perl /usr/lib/python3 /usr/share/doc /usr/share/common-licenses"
  "packed  20  /usr/share/doc /usr/share/man /usr/share/info"
  "fonts    8  /usr/share/fonts /usr/share/wine"
)
MAX_FILE=$((6 * 1024 * 1024))

# Plain names only: the stored names must survive every tool in the comparison unchanged.
# No tiny files: creating 10,000 files of 3 KB would time the file system, not the tools.
list_files() {
  local kind=$1; shift
  local roots=()
  for r in "$@"; do [ -d "$r" ] && roots+=("$r"); done
  [ ${#roots[@]} -eq 0 ] && return 0
  local filter=() min=1
  case $kind in
    bin)    filter=(-perm -u+x) ;;
    lib)    filter=(-name '*.so*' -o -name '*.a' -o -name '*.o') ;;
    text)   min=4; filter=(-name '*.h' -o -name '*.hpp' -o -name '*.pm' -o -name '*.py' -o -name '*.txt'
                           -o -name '*.html' -o -name '*.md' -o -name copyright -o -name '*.pl') ;;
    packed) min=16; filter=(-name '*.gz' -o -name '*.xz' -o -name '*.bz2' -o -name '*.zip' -o -name '*.png'
                            -o -name '*.jpg') ;;
    fonts)  filter=(-name '*.ttf' -o -name '*.otf' -o -name '*.pfb' -o -name '*.ttc' -o -name '*.woff*'
                    -o -name '*.fon') ;;
  esac
  find "${roots[@]}" -type f -size +${min}k -size -$((MAX_FILE / 1024))k \( "${filter[@]}" \) -printf '%s %p\n' 2>/dev/null |
    grep -E '^[0-9]+ [A-Za-z0-9/._+-]+$' | sort -k2 -u |
    sort -R --random-source=<(yes cabbench-corpus) 2>/dev/null
}

pick() {
  local budget=$1
  awk -v budget="$budget" '{ if (sum + $1 > budget) next; sum += $1; print $2 } sum >= budget { exit }'
}

rm -rf "$DEST"
mkdir -p "$DEST"
seen=$(mktemp)
trap 'rm -f "$seen"' EXIT
for line in "${CATEGORIES[@]}"; do
  read -r kind share roots <<<"$line"
  budget=$((MB * 1024 * 1024 * share / 100))
  # shellcheck disable=SC2086
  mkdir -p "$DEST/$kind"
  list_files "$kind" $roots | awk -v seenfile="$seen" 'BEGIN { while ((getline l < seenfile) > 0) seen[l] = 1 } !seen[$2]' |
    pick "$budget" | tee -a "$seen" | xargs -r -d '\n' cp --parents -t "$DEST/$kind"
done
find "$DEST" -exec touch -h -d '2020-06-15 12:30:00' {} +
files=$(find "$DEST" -type f | wc -l)
bytes=$(find "$DEST" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
echo "corpus: $DEST, $files files, $bytes bytes" >&2
