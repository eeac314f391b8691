#!/usr/bin/env bash
# The test command's guard of the driver workarounds (engine/Source/Screen/
# KeDriverWorkarounds.h): instances of the framebuffer-switch reproducer, with
# the workarounds the table chooses for Mesa's software driver, under the
# fence watch, which ends an instance the moment a driver thread writes into a
# fence freed meanwhile. Without the workarounds the watch catches that in
# minutes; with them it never does. Each instance runs a number of frames,
# not a time, so that a loaded machine makes the stage slower but no weaker.
# Fails when any instance ended otherwise than with status 0.
#   tools/fence-guard.sh
# FENCE_GUARD_INSTANCES and FENCE_GUARD_FRAMES change the run (tools/README.md
# gives the figures behind the defaults); the logs go to build/fence-guard/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
instances=${FENCE_GUARD_INSTANCES:-4}
frames=${FENCE_GUARD_FRAMES:-8000}
# Only a cap for a machine that starves the instances: the frames end them.
most_minutes=25
out="$root/build/fence-guard"
rm -rf "$out"
CHURN_ENV="LD_PRELOAD=$root/build/bin/blinkvale_rasteriser_stall.so" CHURN_OUT="$out" CHURN_STOP_AT_FIRST=1 \
  "$root/tools/target-churn.sh" "$instances" "$most_minutes" --frames "$frames" --report 30
for log in "$out"/instance-*.log; do
  if ! grep -q '^driver workarounds: wait 1, keep fences 1' "$log"; then
    echo "fence guard: the table chose no workarounds for this driver ($log)" >&2
    exit 1
  fi
  if ! grep -q "^done: .* $frames frames" "$log"; then
    echo "fence guard: an instance ended before its $frames frames ($log)" >&2
    exit 1
  fi
done
