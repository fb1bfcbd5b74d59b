#!/usr/bin/env bash
# Measures the in-house LHA archiver against gzip, jlha and lhasa on a corpus
# built from this machine's own files, and packs and unpacks large inputs
# with bounded memory. Not part of the test suite.
#
#   bench/lha/run.sh [BUILD_FOLDER] [ROUNDS] [CORPUS_SET]
#
# BUILD_FOLDER is a Release build with kivora-lha, winsim and kivora
# (default build-rel); it is configured and built when it has none of them:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
#   cmake --build build-rel --target kivora-lha winsim kivora
# CORPUS_SET is "check" (default: files no tuning looked at), "tuning", or
# "fresh" (real files that neither of the others holds).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build-rel}"
rounds="${2:-11}"
corpus_set="${3:-check}"
for need in jlha gzip lhasa python3 /usr/bin/time; do
  command -v "$need" >/dev/null || { echo "missing $need" >&2; exit 2; }
done
if [[ ! -x "$build/src/lha/kivora-lha" || ! -x "$build/src/winsim/winsim" || ! -x "$build/src/app/kivora" ]]; then
  cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target kivora-lha winsim kivora -j2 >/dev/null
fi
tool="$build/src/lha/kivora-lha"
winsim="$build/src/winsim/winsim"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/machine_corpus.py" "$work/corpus" --set "$corpus_set" --winsim "$winsim"
echo "## Corpus ($corpus_set)"; echo; echo '```'; cat "$work/corpus/MANIFEST"; echo '```'; echo
echo "## Side by side ($rounds paired rounds)"; echo
python3 "$here/compare.py" "$tool" "$work/corpus" --rounds "$rounds"
echo; echo "## Large inputs"; echo
python3 "$here/large_input.py" "$tool" "$work/corpus" --kivora "$build/src/app/kivora" --winsim "$winsim"
