#!/usr/bin/env bash
# Prints the includes between the folders of game/Source/ by floor, bottom
# to top: Core, Environment, Gameplay, Web (the web and race clients), the
# screens (Editor, Menus, then Online, the online screens), and on top
# Top, the coordinator and what makes and wires everything.
# A file's floor is its folder's: the deepest folder named below that holds
# it. An include that goes up a floor is marked.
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

grep -rHn '^#include "' --include='*.h' --include='*.cpp' . |
  sed -E 's#^\./([^:]+):([0-9]+):\#include "([^"]+)".*#\1 \2 \3#' |
  awk -v check="$check" '
    BEGIN {
      # folder, as the table names it, and floor
      folder["Core"] = "Core"; floor["Core"] = 0
      folder["Environment"] = "Environment"; floor["Environment"] = 1
      folder["Gameplay"] = "Gameplay"; floor["Gameplay"] = 2
      folder["Web"] = "Web"; floor["Web"] = 3
      folder["Editor"] = "Editor"; floor["Editor"] = 4
      folder["Menus"] = "Menus"; floor["Menus"] = 5
      folder["Online"] = "Online"; floor["Online"] = 6
      folder["Top"] = "Top"; floor["Top"] = 7
      failed = 0
    }
    # The deepest listed folder that holds path, or "" for none.
    function group(path,    parts, count, i, prefix, found) {
      count = split(path, parts, "/")
      prefix = ""; found = ""
      for (i = 1; i < count; i++) {
        prefix = (i == 1) ? parts[i] : prefix "/" parts[i]
        if (prefix in folder) found = folder[prefix]
      }
      return found
    }
    {
      file = $1; line = $2; included = $3
      from = group(file); to = group(included)
      if (from == "" || to == "" || from == to) next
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
