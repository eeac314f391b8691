#!/usr/bin/env bash
# Prints the includes between the folders of game/Source/ and of
# engine/Source/ by floor, bottom to top:
# - the game: Core, Environment, Gameplay, Web (the web and race clients), the
#   screens (Editor, Menus, then Online, the online screens), and on top Top
#   (game/Source/Top, beside the ground Core, not in it), the coordinator and
#   what makes and wires everything;
# - the engine: Platform (the system's interfaces), App (assertions, halts,
#   message boxes, settings, utilities), Threads, Network, Audio, Screen (with
#   its surfaces, shaders and render targets), Input, Text, Forms, and on top
#   EngineTop (engine/Source/EngineTop, beside the ground App), KeApp, which
#   makes the screen, the input and the audio and runs the frames, with the
#   start-up loader.
# A file's floor is its folder's: the deepest folder named here that holds it.
# An include that goes up a floor is marked, unless its pair of folders is
# allowed below.
# Usage: tools/include-floors.sh [--check]
#   --check  prints each include that goes up a floor (file:line) and fails
#            when there is one (tools/lint.sh runs it)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
if [[ "${1:-}" == "--check" ]]; then
  check=1
fi

game_floors="Core Environment Gameplay Web Editor Menus Online Top"
engine_floors="Platform App Threads Network Audio Screen Input Text Forms EngineTop"
# The two pairs of the engine's folders that include each other, each by
# design, so the include up is allowed:
# - Screen -> Input: full screen on hands the input its new viewport
#   (KeScreen::SetFullscreen takes the input), the screen draws the software
#   cursor where the input's mouse is and moves its debug cube by the arrow
#   keys, while the input reads the screen's viewport for the mouse's position.
# - Screen -> Text: a surface draws a one-off label through a throw-away KeText
#   (KeSurface::DrawText), and a KeText is a surface.
engine_allowed="Screen->Input Screen->Text"

# The table (or, with --check, the includes up a floor) of one source tree.
floors() {
  local tree=$1 list=$2 allowed=$3
  (cd "$root/$tree" &&
    grep -rHn '^#include "' --include='*.h' --include='*.cpp' --include='*.inc' .) |
    sed -E 's#^\./([^:]+):([0-9]+):\#include "([^"]+)".*#\1 \2 \3#' |
    awk -v check="$check" -v tree="$tree" -v list="$list" -v allowedList="$allowed" '
      BEGIN {
        count = split(list, names, " ")
        for (i = 1; i <= count; i++) floor[names[i]] = i
        count = split(allowedList, pairs, " ")
        for (i = 1; i <= count; i++) { split(pairs[i], ends, "->"); allowed[ends[1] " -> " ends[2]] = 1 }
        failed = 0
      }
      # The deepest listed folder that holds path, or "" for none.
      function group(path,    parts, count, i, prefix, found) {
        count = split(path, parts, "/")
        prefix = ""; found = ""
        for (i = 1; i < count; i++) {
          prefix = (i == 1) ? parts[i] : prefix "/" parts[i]
          if (prefix in floor) found = prefix
        }
        return found
      }
      {
        file = $1; line = $2; included = $3
        from = group(file); to = group(included)
        if (from == "" || to == "" || from == to) next
        pair = from " -> " to
        n[pair]++
        if (floor[to] > floor[from]) {
          up[pair] = 1
          if (check && !(pair in allowed)) {
            printf "%s/%s:%s: includes %s, a floor above\n", tree, file, line, included
            failed = 1
          }
        }
      }
      END {
        if (check) exit failed
        for (k in n) {
          mark = (k in up) ? ((k in allowed) ? "  UPWARD, allowed" : "  UPWARD") : ""
          printf "%-24s %4d%s\n", k, n[k], mark
        }
      }'
}

if ((check)); then
  failed=0
  floors game/Source "$game_floors" "" || failed=1
  floors engine/Source "$engine_floors" "$engine_allowed" || failed=1
  exit "$failed"
fi
echo "game/Source"
floors game/Source "$game_floors" "" | sort
echo "engine/Source"
floors engine/Source "$engine_floors" "$engine_allowed" | sort
