#!/usr/bin/env bash
# Soaks the game: INSTANCES games side by side at the lowest priority, each
# driven by the soak road (tests/Road/SoakRoad.cpp) on a virtual X server of
# its own through the steps that once ended an idle 3D race with a corrupted
# heap, then left in that race for MINUTES and closed as a session does. Says
# for each its exit status, the web client's connection tries, its resident
# memory and its log's size at the start and the end of the idle race.
#   tools/soak-race.sh INSTANCES MINUTES [GAME]
# GAME is the game program to drive (default: build/bin/blinkvale), so that
# another build can be soaked the same way. Needs a build (tools/build.sh);
# the roads' frames and the games' logs go to build/RoadFrames/Soak<tag>-<n>/,
# the tag being SOAK_TAG or the time of the start. The games start
# SOAK_STAGGER seconds apart (60 unless given), so that no two go through
# the steps at once.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
    sed -n '2,14p' "$0" >&2
    exit 2
fi
instances=$1
minutes=$2
game=${3:-$root/build/bin/blinkvale}
tag=${SOAK_TAG:-$(date +%Y%m%d-%H%M%S)}
road=$root/build/bin/blinkvale_road
frames=$root/build/RoadFrames

echo "soak $tag: $instances games x $minutes min of $game"
stagger=${SOAK_STAGGER:-60}
for i in $(seq 1 "$instances"); do
    [ "$i" -gt 1 ] && sleep "$stagger"
    BLINKVALE_ROAD_GAME=$game BLINKVALE_SOAK_MINUTES=$minutes BLINKVALE_SOAK_NAME="$tag-$i" nice -n 19 \
        "$road" --gtest_also_run_disabled_tests --gtest_filter='SoakRoad.*' > "$frames-soak-$tag-$i.log" 2>&1 &
done
wait
failed=0
for i in $(seq 1 "$instances"); do
    summary=$frames/Soak$tag-$i/soak.txt
    if [ -f "$summary" ]; then
        cat "$summary"
    else
        echo "Soak$tag-$i: no soak figures (the road stopped before the idle race): $frames-soak-$tag-$i.log"
        failed=1
    fi
done
if grep -h "FAILED  \]" "$frames"-soak-"$tag"-*.log | sort -u; then
    failed=1
fi
exit "$failed"
