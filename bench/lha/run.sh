#!/usr/bin/env bash
# Compares the in-house LHA library with jlha, gzip and lhasa on a generated
# corpus of registry text, an INI file and a program image.
#
#   bench/lha/run.sh [path/to/kivora-lha]
#
# Reports, per file: packed size at -lh5-, -lh6- and -lh7- against jlha at the same
# method and gzip -9, packing time against gzip -6, and extraction time
# against lhasa, as ratios (below 1.00 means we are smaller or faster).
# Times are CPU time (user + system) averaged by hyperfine, which keeps the
# numbers steady on a shared machine. Not part of the test suite.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
tool="${1:-}"
if [[ -z "$tool" ]]; then
  for candidate in "$here/../../build/src/lha/kivora-lha" /work/build-lha/src/lha/kivora-lha; do
    [[ -x "$candidate" ]] && tool="$(cd "$(dirname "$candidate")" && pwd)/kivora-lha" && break
  done
fi
[[ -x "$tool" ]] || { echo "kivora-lha not found; pass its path" >&2; exit 2; }
for need in hyperfine jlha gzip lhasa python3; do
  command -v "$need" >/dev/null || { echo "missing $need" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/make_corpus.py" "$work/corpus"

# CPU seconds (user + system) of a command, mean of several runs.
cpu() {
  local prepare="$1" command="$2"
  hyperfine -N --warmup 1 --runs "${RUNS:-7}" --prepare "$prepare" --export-json "$work/h.json" "$command" \
    >/dev/null 2>&1 || hyperfine --warmup 1 --runs "${RUNS:-7}" --prepare "$prepare" \
    --export-json "$work/h.json" "$command" >/dev/null
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.4f" % (r["user"]+r["system"]))' "$work/h.json"
}
ratio() { python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }
packed() { lhasa v "$1" | awk '$0 ~ /-lh[0-9]-/ {print $2; exit}'; }

printf '| file | size | method | ours | jlha | ours/jlha | gzip -9 | ours/gzip-9 | pack s | gzip -6 s | pack/gzip-6 | unpack s | lhasa s | unpack/lhasa |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n'
for file in registry.reg system.ini program.bin; do
  src="$work/corpus/$file"
  size=$(stat -c %s "$src")
  gz9=$(gzip -9c "$src" | wc -c)
  gz6_time=$(cpu "true" "sh -c 'gzip -6c $src >/dev/null'")
  for method in 5 6 7; do
    ours="$work/ours$method.lzh"
    rm -f "$ours"
    "$tool" a -o$method "$ours" "$src" >/dev/null
    (cd "$work/corpus" && rm -f "$work/j$method.lzh" && jlha ao$method "$work/j$method.lzh" "$file" >/dev/null 2>&1)
    ours_size=$(packed "$ours")
    jlha_size=$(packed "$work/j$method.lzh")
    pack_time=$(cpu "rm -f $ours" "$tool a -o$method $ours $src")
    mkdir -p "$work/out"
    unpack_time=$(cpu "rm -rf $work/out/$file" "$tool e $ours $work/out/")
    lhasa_time=$(cpu "rm -rf $work/out/$file" "sh -c 'cd $work/out && lhasa xq $ours'")
    printf '| %s | %s | -lh%s- | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' \
      "$file" "$size" "$method" "$ours_size" "$jlha_size" "$(ratio "$ours_size" "$jlha_size")" \
      "$gz9" "$(ratio "$ours_size" "$gz9")" "$pack_time" "$gz6_time" "$(ratio "$pack_time" "$gz6_time")" \
      "$unpack_time" "$lhasa_time" "$(ratio "$unpack_time" "$lhasa_time")"
  done
done
