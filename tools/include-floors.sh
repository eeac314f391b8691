#!/usr/bin/env bash
# Prints the includes between the folders of game/Source/ by floor, bottom
# to top: Core, Environment, Gameplay, the screens (Editor, Menus, Online),
# and on top the coordinator's files, which live in Core but make and wire
# everything (counted as "Top", as are includes of them). An include that
# goes up a floor is marked.
# Usage: tools/include-floors.sh [--check] [game/Source folder]
#   --check  prints each include that goes up a floor (file:line) and fails
#            when there is one (tools/lint.sh runs it)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
if [[ "${1:-}" == "--check" ]]; then
  check=1
  shift
fi
source_dir=${1:-"$root/game/Source"}
cd "$source_dir"

top='^Core/(BvCoordinator[^/]*|BvLevelPasses[^/]*|KaApp\.cpp|KaAppCommander\.cpp)$'
grep -rHn '^#include "' --include='*.h' --include='*.cpp' . |
  sed -E 's#^\./([^:]+):([0-9]+):\#include "([^"]+)".*#\1 \2 \3#' |
  awk -v top="$top" -v check="$check" '
    BEGIN {
      floor["Core"] = 0; floor["Environment"] = 1; floor["Gameplay"] = 2
      floor["Editor"] = 3; floor["Menus"] = 3; floor["Online"] = 3; floor["Top"] = 4
      failed = 0
    }
    {
      file = $1; line = $2; included = $3
      split(file, parts, "/"); from = parts[1]
      split(included, parts, "/"); to = parts[1]
      if (file ~ top) from = "Top"
      if (included ~ top) to = "Top"
      if (!(to in floor) || !(from in floor) || from == to) next
      n[from " -> " to]++
      if (floor[to] > floor[from]) {
        up[from " -> " to] = 1
        if (check) { printf "%s:%s: includes %s, a floor above\n", file, line, included; failed = 1 }
      }
    }
    END {
      if (check) exit failed
      for (k in n) printf "%-24s %4d%s\n", k, n[k], (k in up) ? "  UPWARD" : ""
    }' | sort
