#!/usr/bin/env bash
# Prints the includes between the folders of game/Source/ by floor, bottom
# to top: Core, Environment, Gameplay, the screens (Editor, Menus, Online),
# and on top the coordinator's files, which live in Core but make and wire
# everything (counted as "Top", as are includes of them). An include that
# goes up a floor is marked.
# Usage: tools/include-floors.sh [game/Source folder, default: this tree's]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source_dir=${1:-"$root/game/Source"}
cd "$source_dir"

top='^Core/(BvCoordinator[^/]*|BvLevelPasses[^/]*|KaApp\.cpp|KaAppCommander\.cpp)$'
grep -rH '^#include "' --include='*.h' --include='*.cpp' . |
  sed -E 's#^\./([^:]+):\#include "([^"]+)".*#\1 \2#' |
  awk -v top="$top" '
    BEGIN {
      floor["Core"] = 0; floor["Environment"] = 1; floor["Gameplay"] = 2
      floor["Editor"] = 3; floor["Menus"] = 3; floor["Online"] = 3; floor["Top"] = 4
    }
    {
      file = $1; included = $2
      split(file, parts, "/"); from = parts[1]
      split(included, parts, "/"); to = parts[1]
      if (file ~ top) from = "Top"
      if (included ~ top) to = "Top"
      if (!(to in floor) || !(from in floor) || from == to) next
      n[from " -> " to]++
      if (floor[to] > floor[from]) up[from " -> " to] = 1
    }
    END {
      for (k in n) printf "%-24s %4d%s\n", k, n[k], (k in up) ? "  UPWARD" : ""
    }' | sort
