#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/build.sh" -DBLINKVALE_WERROR=OFF
exec "$root/build/bin/blinkvale" "$@"
