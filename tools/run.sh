#!/usr/bin/env bash
# Builds the game and its data, and only those (the test command builds the
# tests, the roads, the benchmarks and the rest), and starts it. The build
# folder keeps the warning flags it was configured with (tools/test.sh makes
# warnings errors), so starting the game after a test run only links what
# changed instead of rebuilding every unit.
#
# Without a sound device (a remote X session, a container, a sound server that
# is down) the game would stop at once; so when SDL_AUDIODRIVER is not set and
# no device opens, the game starts without sound, on SDL's dummy driver, and
# this says so. A driver set by the caller is left as it is: the game halts
# when it fails, as it does on any device it was given.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/build.sh" --target blinkvale --target blinkvale_data --target blinkvale_sound_probe
if [[ -z "${SDL_AUDIODRIVER:-}" ]] && ! reason=$("$root/build/bin/blinkvale_sound_probe" 2>/dev/null); then
  echo "run.sh: no sound device could be opened (${reason:-no reason given}): starting the game without sound." >&2
  export SDL_AUDIODRIVER=dummy
fi
exec "$root/build/bin/blinkvale" "$@"
