#!/usr/bin/env bash
# Starts the real game with a temporary user data folder, stops it with SIGTERM
# and checks its start-up and shut-down lines, in order, its exit status, and
# that the cache folder is left empty.
set -u
game="$1"
. "$(dirname "${BASH_SOURCE[0]}")/GameEnvironment.sh"
log="$work/out.log"

"$game" >"$log" 2>&1 &
pid=$!

ready_line="Coordinator initialized."
for _ in $(seq 1 600); do
  grep -q "$ready_line" "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
# A shared level downloaded during the run.
cache="$XDG_DATA_HOME/Blinkvale/Cache"
[ -d "$cache" ] && echo "downloaded" >"$cache/Level.map"
kill -TERM "$pid" 2>/dev/null
status=0
wait "$pid" || status=$?

expected=(
  "App Fingerprint: [QAX5520::QUILMA::v1.0]"
  "Initializing Timer.."
  "Creating Screen.."
  "Initializing Input.."
  "Initializing Audio.."
  "Initializing Coordinator."
  "Coordinator initialized."
  "Starting Network Manager"
  "Shutting down Network Manager.."
  "Stop."
  "Shutting down Audio.."
  "Shutting down Input.."
  "Shutting down Screen.."
  "Shutting down Registry.."
)

fail() { echo "FAIL: $*"; echo "--- output ---"; cat "$log"; exit 1; }

[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
line_no=0
for want in "${expected[@]}"; do
  found=$(grep -n -F -x -- "$want" "$log" | head -n 1 | cut -d: -f1)
  [ -n "$found" ] || fail "missing line: $want"
  [ "$found" -gt "$line_no" ] || fail "out of order: $want"
  line_no=$found
done
[ -d "$cache" ] || fail "no Cache folder after the run"
[ -z "$(ls -A "$cache")" ] || fail "the Cache folder is not empty after the run"
echo "smoke test passed"
