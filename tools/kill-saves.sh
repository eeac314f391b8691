#!/usr/bin/env bash
# Kills the game at random moments of its saves, KILLS times (60 unless
# given), and checks after each kill that a start on what is left shows every
# tour old or new (tests/Road/KillsRoad.cpp, not part of the suite). With
# --slow, every flush, rename and removal of the game waits SLOW_MS
# milliseconds (40 unless given; tools/slow-disk/SlowDisk.c, loaded with
# LD_PRELOAD), so that the kills land inside the saves.
#   tools/kill-saves.sh [--slow] [KILLS]
# Needs a build (tools/build.sh). The figures go to
# build/RoadFrames/Kills/kills.txt, the game's output to game.log beside it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
slow=""
if [ "${1:-}" = "--slow" ]; then
    slow=$root/build/slow-disk.so
    cc -O2 -shared -fPIC -o "$slow" "$root/tools/slow-disk/SlowDisk.c" -ldl
    shift
fi
kills=${1:-60}
cmake --build "$root/build" -j6 --target blinkvale blinkvale_road
status=0
BLINKVALE_KILLS=$kills BLINKVALE_SLOW_DISK=$slow BLINKVALE_SLOW_DISK_MS=${SLOW_MS:-40} \
    "$root/build/bin/blinkvale_road" --gtest_also_run_disabled_tests --gtest_filter='KillsRoad.*' || status=$?
cat "$root/build/RoadFrames/Kills/kills.txt"
exit $status
