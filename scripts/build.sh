#!/usr/bin/env bash
# Configures and builds the project into build/ (RelWithDebInfo). Arguments
# go to the configuring cmake (-DKIVORA_WERROR=ON, -DKIVORA_SANITIZE=ON ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
