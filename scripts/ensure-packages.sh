#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing, with one `apt-get update` first. Needs root (or sudo) only
# when something is missing.
set -euo pipefail

# fonts-ipafont-gothic: the windows' Japanese texts need a font that has them.
# fonts-wine: Western machines' windows draw in faces with the metrics of the
# period's Western UI face ("MS Sans Serif", "Tahoma").
packages=(cmake g++ make qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev pkg-config fonts-ipafont-gothic fonts-wine)
if [[ "${1:-}" == "--tests" ]]; then
  # Independent LHA tools the interoperability tests check archives against.
  packages+=(lhasa 7zip jlha-utils)
  # The layout check of the sources.
  packages+=(clang-format)
  # The package check: dpkg-shlibdeps (dpkg-dev) names the libraries the
  # package depends on, among the files that `file` finds to be programs.
  packages+=(dpkg-dev file)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}" >&2
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "need root to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
