#!/usr/bin/env bash
# Measures the in-house LHA archiver against gzip, jlha and lhasa on a corpus
# built from this machine's own files, and packs and unpacks large inputs
# with bounded memory. Not part of the test suite.
#
#   bench/lha/run.sh [path/to/kivora-lha] [ROUNDS]
#
# Build kivora-lha as a Release build first; with the machine benchmark and
# winsim beside it the backup set is also packed on a simulated machine:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DKIVORA_BENCH=ON -DBUILD_TESTING=OFF
#   cmake --build build-rel --target kivora-lha machine_unlha_bench winsim
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
tool="${1:-$here/../../build-rel/src/lha/kivora-lha}"
rounds="${2:-11}"
[[ -x "$tool" ]] || { echo "kivora-lha not found at $tool; pass its path" >&2; exit 2; }
for need in jlha gzip lhasa python3 /usr/bin/time; do
  command -v "$need" >/dev/null || { echo "missing $need" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/machine_corpus.py" "$work/corpus"
echo "## Corpus"; echo; echo '```'; cat "$work/corpus/MANIFEST"; echo '```'; echo
echo "## Side by side ($rounds paired rounds)"; echo
python3 "$here/compare.py" "$tool" "$work/corpus" --rounds "$rounds"
echo; echo "## Large inputs"; echo
build="$(cd "$(dirname "$tool")/../.." && pwd)"
machine=()
if [[ -x "$build/bench/machine_unlha_bench" && -x "$build/src/winsim/winsim" ]]; then
  machine=(--machine-bench "$build/bench/machine_unlha_bench" --winsim "$build/src/winsim/winsim")
fi
python3 "$here/large_input.py" "$tool" "$work/corpus" "${machine[@]}"
