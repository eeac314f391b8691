#!/usr/bin/env bash
# Starts the real game against the tests' web service set to misbehave (the
# fault given: stall, drip, flood, ...), in a fresh user data folder that holds
# the part file of an update download a killed run left; once the game's
# version check has reached the service, stops it with SIGTERM and checks that
# it ends within a second with status 0 (unless the machine is overloaded,
# LoadProbe.sh), and that the part file is gone.
# Usage: HostileServiceStop.sh <game> <test server> <fault>
set -u
game="$1"
server="$2"
fault="$3"
work=$(mktemp -d)
server_pid=""
. "$(dirname "${BASH_SOURCE[0]}")/LoadProbe.sh"
trap 'LoadProbeStop; [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- game ---"; cat "$work/game.log" 2>/dev/null
  echo "--- service ---"; cat "$work/server.log"
  exit 1
}

"$server" 0 --fault "$fault" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^Test web service on 127\.0\.0\.1:\([0-9]*\)\..*/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the test service did not start"

export XDG_DATA_HOME="$work/xdg" BLINKVALE_HEADLESS=1 SDL_AUDIODRIVER=dummy
export BLINKVALE_VERSION_HOST=127.0.0.1 BLINKVALE_WEB_HOST=127.0.0.1 BLINKVALE_WEB_PORT="$port"
export BLINKVALE_UPLOADS_HOST=127.0.0.1 BLINKVALE_UPLOADS_PORT="$port" BLINKVALE_UPDATE_HOST="127.0.0.1:$port"
part="$XDG_DATA_HOME/Blinkvale/LatestUpdate.exe.part"
mkdir -p "$XDG_DATA_HOME/Blinkvale"
: >"$part"

"$game" >"$work/game.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  grep -q "^request: GET /blinkvale" "$work/server.log" && grep -q "Coordinator initialized." "$work/game.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "^request: GET /blinkvale" "$work/server.log" || fail "the version check never reached the service"
# Let the fault take hold (a drip under way, a flood filling the buffers);
# the machine's slowdown is measured from here to the end.
LoadProbeStart
sleep 1

start=$(date +%s%N)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
took=$(( ($(date +%s%N) - start) / 1000000 ))
slowdown=$(LoadProbeSlowdown)
LoadProbeStop
limit=$(PromisedMs 1000 "$slowdown")
echo "the game ended ${took} ms after SIGTERM (service fault: $fault), the machine ${slowdown} times slower than with a processor to spare"

[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ "$took" -lt "$limit" ] || fail "took ${took} ms to end, more than ${limit} ms"
grep -q -F -x "Stop." "$work/game.log" || fail "the web client was not stopped"
[ ! -e "$part" ] || fail "the part file of the update download is still there"
echo "hostile service stop test passed"
