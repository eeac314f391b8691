#!/usr/bin/env bash
# Runs instances of the reproducer of the 3D race's framebuffer switches
# (build/bin/blinkvale_target_churn) side by side at the lowest priority, each
# on a virtual X server of its own with Mesa's software OpenGL, and says how
# and when each ended: status 0 after the minutes given (or the reproducer's
# --frames), 134 on an abort. Fails when any instance ended otherwise than 0.
#   tools/target-churn.sh INSTANCES MINUTES [reproducer options]
# CHURN_ENV adds variables to every instance (CHURN_ENV="LP_NUM_THREADS=0"),
# CHURN_PROGRAM names another build of the program, the logs go to CHURN_OUT
# (default build/target-churn/<date>-<time>/), and CHURN_STOP_AT_FIRST=1 ends
# the other instances (SIGTERM) once one has ended otherwise than with 0.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
    sed -n '2,12p' "$0" >&2
    exit 2
fi
instances=$1
minutes=$2
shift 2
if ! [ "$minutes" -ge 1 ] 2> /dev/null; then
    echo "MINUTES must be a whole number of 1 or more" >&2
    exit 2
fi
program=${CHURN_PROGRAM:-$root/build/bin/blinkvale_target_churn}
out=${CHURN_OUT:-$root/build/target-churn/$(date +%Y%m%d-%H%M%S)}
mkdir -p "$out"
read -r -a extra <<< "${CHURN_ENV:-}"

run_instance() {
    local i=$1
    shift
    local display_file=$out/display-$i
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$display_file" 2> "$out/xvfb-$i.log" &
    local server=$!
    while [ ! -s "$display_file" ]; do sleep 0.1; done
    local display
    display=:$(cat "$display_file")
    echo "display $display" > "$out/instance-$i.log"
    local start
    start=$(date +%s)
    local status=0
    DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy nice -n 19 \
        env "${extra[@]}" "$program" --seconds $((minutes * 60)) "$@" >> "$out/instance-$i.log" 2>&1 &
    echo $! > "$out/instance-$i.pid"
    wait $! || status=$?
    echo "$status $(($(date +%s) - start))" > "$out/instance-$i.status"
    kill "$server" 2> /dev/null || true
    wait "$server" 2> /dev/null || true
    return "$status"
}

echo "$instances instances x $minutes min, ${CHURN_ENV:-no extra variables}, options: $*" | tee "$out/run.txt"
for i in $(seq 1 "$instances"); do
    run_instance "$i" "$@" &
done
if [ "${CHURN_STOP_AT_FIRST:-0}" = 1 ]; then
    while wait -n; do
        :
    done
    for i in $(seq 1 "$instances"); do
        [ -e "$out/instance-$i.status" ] || kill -TERM "$(cat "$out/instance-$i.pid")" 2> /dev/null || true
    done
fi
wait

aborts=0
seconds=0
for i in $(seq 1 "$instances"); do
    read -r status elapsed < "$out/instance-$i.status"
    seconds=$((seconds + elapsed))
    if [ "$status" -ne 0 ]; then
        aborts=$((aborts + 1))
        echo "instance $i: status $status after $elapsed s: $(grep -v '^running' "$out/instance-$i.log" | tail -1)" |
            tee -a "$out/run.txt"
    fi
done
echo "$aborts of $instances ended otherwise than with status 0, in $((seconds / 60)) instance-minutes; logs: $out" |
    tee -a "$out/run.txt"
[ "$aborts" -eq 0 ]
