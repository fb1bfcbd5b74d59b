#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a temporary
# folder and runs the unpacked programs from there: their version, a new
# machine made from the package's own data, and one automatic backup.
#   scripts/package-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: package-check.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/*.deb)
# Qt's libraries as the programs link them; the platform plugins and fonts by name.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for p in libqt6widgets6 libqt6gui6 qt6-qpa-plugins fonts-ipafont-gothic fonts-wine; do
  grep -qx "$p" <<<"$names" || { echo "the package does not depend on $p: $depends" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"
for f in usr/share/man/man1/kivora.1 usr/share/man/man1/winsim.1 usr/share/applications/kivora.desktop \
         usr/share/icons/hicolor/128x128/apps/kivora.png usr/share/kivora/machines/win9x usr/share/kivora/program; do
  [[ -e "$work/root/$f" ]] || { echo "missing in the package: $f" >&2; exit 1; }
done

"$bin/kivora" --version | grep -qx "kivora [0-9.]*" || { echo "kivora --version failed" >&2; exit 1; }
"$bin/winsim" --version | grep -qx "winsim [0-9.]*" || { echo "winsim --version failed" >&2; exit 1; }

# A file only the unpacked data holds shows that the new machine was made from it.
echo marker >"$work/root/usr/share/kivora/program/PACKAGED.TXT"
env -u WINSIM_DATA -u WINSIM_TOOL -u WINSIM_MACHINE HOME="$work/home" XDG_DATA_HOME="$work/home/share" \
  "$bin/winsim" create "$work/m98" --os win98 --lang en >/dev/null
[[ -f "$work/m98/drives/C/KIVORA/PACKAGED.TXT" ]] || { echo "the machine was not made from the package's data" >&2; exit 1; }

env -u WINSIM_DATA -u WINSIM_TOOL -u WINSIM_MACHINE HOME="$work/home" XDG_DATA_HOME="$work/home/share" \
  QT_QPA_PLATFORM=offscreen KIVORA_TIME_SCALE=0.01 \
  timeout 120 "$bin/kivora" --machine "$work/m98" /auto /close 2>"$work/run.log" ||
  { cat "$work/run.log" >&2; exit 1; }
grep -q "backup set written to" "$work/run.log" || { cat "$work/run.log" >&2; exit 1; }
echo "package $(basename "$deb"): unpacked programs run"
