#!/usr/bin/env bash
# A backup run over the default file groups plus private files of a given
# total size, side by side with `cp` of the same files on the same disk
# followed by `sync`. Reports the median times, their ratio, and the run's
# peak memory (/usr/bin/time -v), for each total size.
#
#   bench/backup/run_bench.sh [BUILD_DIR] [SIZES_MB...]     (defaults: build, 50 500)
#
# The program runs as a user's automatic start would: `kivora --machine DIR
# /auto /close`. Its designed waits (the backup wait, the 5-second end, the
# 200 ms pauses) are not copying; KIVORA_TIME_SCALE shortens them to
# milliseconds. The start-up cost of the program is measured apart (the same
# run without private files) and reported beside the net figure.
set -euo pipefail

BUILD=${1:-build}
shift || true
SIZES=("$@")
[ ${#SIZES[@]} -eq 0 ] && SIZES=(50 500)
KIVORA=$BUILD/src/app/kivora
WINSIM=$BUILD/src/winsim/winsim
ROUNDS=${ROUNDS:-5}
FILES=${FILES:-5}                    # private files per set
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/kivora-bench.XXXXXX")}
export QT_QPA_PLATFORM=offscreen KIVORA_TIME_SCALE=0.001 WINSIM_NO_DESKTOP=1

[ -x "$KIVORA" ] && [ -x "$WINSIM" ] || { echo "build kivora and winsim in $BUILD first" >&2; exit 2; }
trap 'rm -rf "$WORK"' EXIT

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
minimum() { sort -g | head -1; }

ini() { "$WINSIM" --machine "$MACHINE" ini set 'C:\KIVORA\Kivora.ini' "$@"; }
hostpath() { "$WINSIM" --machine "$MACHINE" path "$1"; }

# One machine per size, with the settings of a user who backs up the design
# groups (Win.ini & Sys.ini, Config & Autoexec) and private files.
prepare() {
    local size=$1
    MACHINE=$WORK/machine-$size
    "$WINSIM" create "$MACHINE" --os win98 --lang ja >/dev/null
    mkdir -p "$(hostpath 'C:\BK')" "$(hostpath 'C:\DATA')"
    ini path path 'C:\BK'
    for k in 0 2 3; do ini option $k 1; done
    ini auto slider1 29
    ini auto showmessege 0
    local each=$(( size / FILES ))
    ini prvfiles count $FILES
    SOURCES=()
    for h in 'C:\WINDOWS\USER.DAT' 'C:\WINDOWS\SYSTEM.DAT' 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT' \
             'C:\WINDOWS\WIN.INI' 'C:\WINDOWS\SYSTEM.INI'; do
        SOURCES+=("$(hostpath "$h")")
    done
    for ((i = 0; i < FILES; i++)); do
        head -c $(( each * 1024 * 1024 )) /dev/urandom > "$(hostpath 'C:\DATA')/f$i.bin"
        ini prvfiles $i "C:\\DATA\\f$i.bin"
        SOURCES+=("$(hostpath 'C:\DATA')/f$i.bin")
    done
}

run_kivora() { # prints seconds; peak RSS in kB goes to $WORK/rss
    rm -rf "$(hostpath 'C:\BK')"/Bk*
    sync
    local t0 t1
    t0=$(now)
    /usr/bin/time -v -o "$WORK/time.txt" "$KIVORA" --machine "$MACHINE" /auto /close >/dev/null 2>&1
    sync
    t1=$(now)
    awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$WORK/time.txt" > "$WORK/rss"
    ls -d "$(hostpath 'C:\BK')"/Bk* >/dev/null # the set must be there
    echo "$t1 - $t0" | bc -l
}

run_cp() {
    local target=$WORK/cp-target
    rm -rf "$target"
    mkdir -p "$target"
    sync
    local t0 t1
    t0=$(now)
    cp "${SOURCES[@]}" "$target"/
    sync
    t1=$(now)
    echo "$t1 - $t0" | bc -l
}

# Medians over the rounds; the best rounds in brackets (a shared machine is noisy).
# net = run minus the same run without private files, within each round.
printf '%-8s %-16s %-16s %-16s %-16s %-12s %-12s %-12s\n' size_MB kivora_s startup_s net_s cp_s ratio net_ratio peak_rss_kB
for size in "${SIZES[@]}"; do
    prepare "$size"
    k=() c=() r=() s=() n=()
    # Each round: the run, the same run without private files (the
    # program's fixed cost), and cp; the net time is taken within the round.
    for ((round = 0; round < ROUNDS; round++)); do
        k+=("$(run_kivora)")
        r+=("$(cat "$WORK/rss")")
        ini option 3 0
        s+=("$(run_kivora)")
        ini option 3 1
        n+=("$(echo "${k[-1]} - ${s[-1]}" | bc -l)")
        c+=("$(run_cp)")
    done
    km=$(printf '%s\n' "${k[@]}" | median); kb=$(printf '%s\n' "${k[@]}" | minimum)
    cm=$(printf '%s\n' "${c[@]}" | median); cb=$(printf '%s\n' "${c[@]}" | minimum)
    sm=$(printf '%s\n' "${s[@]}" | median); sb=$(printf '%s\n' "${s[@]}" | minimum)
    rss=$(printf '%s\n' "${r[@]}" | sort -n | tail -1)
    net=$(printf '%s\n' "${n[@]}" | median); nb=$(printf '%s\n' "${n[@]}" | minimum)
    pair() { printf '%.3f (%.3f)' "$1" "$2"; }
    printf '%-8s %-16s %-16s %-16s %-16s %-12s %-12s %-12s\n' "$size" "$(pair "$km" "$kb")" "$(pair "$sm" "$sb")" \
        "$(pair "$net" "$nb")" "$(pair "$cm" "$cb")" \
        "$(printf '%.2f (%.2f)' "$(echo "$km / $cm" | bc -l)" "$(echo "$kb / $cb" | bc -l)")" \
        "$(printf '%.2f (%.2f)' "$(echo "$net / $cm" | bc -l)" "$(echo "$nb / $cb" | bc -l)")" "$rss"
    rm -rf "$MACHINE" "$WORK/cp-target"
done
