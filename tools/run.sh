#!/usr/bin/env bash
# Builds the game and starts it. The build folder keeps the warning flags it was
# configured with (tools/test.sh makes warnings errors), so starting the game after
# a test run only links what changed instead of rebuilding every unit.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/build.sh"
exec "$root/build/bin/blinkvale" "$@"
