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
# Includes are read as the compiler reads them: any blanks around the '#',
# comments within the line and lines continued by a backslash; quotes or
# angle brackets; a quoted name looked up first beside the including file,
# then, like one in brackets, in the include roots (the game's files see
# game/Source and engine/Source, the engine's engine/Source alone). The floor
# is that of the file the name finds, however it is spelled ("../Top/...").
# An engine file that reaches into game/ goes up too, and an include whose
# name is not written out (a macro) is refused, since its floor cannot be read.
# Usage: tools/include-floors.sh [--check] [--root FOLDER]
#   --check  prints each include that goes up a floor (file:line) and fails
#            when there is one (tools/lint.sh runs it)
#   --root   reads the trees under FOLDER in place of this repository's
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
while (($# > 0)); do
  case "$1" in
    --check) check=1 ;;
    --root) root=$(cd "$2" && pwd); shift ;;
    *) echo "Usage: tools/include-floors.sh [--check] [--root FOLDER]" >&2; exit 2 ;;
  esac
  shift
done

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

# Every file of both trees, for the look-ups of included names.
sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
(cd "$root" && find game/Source engine/Source -type f 2>/dev/null | sort) >"$sources"

# The table (or, with --check, the includes up a floor) of one source tree.
floors() {
  local tree=$1 list=$2 allowed=$3 roots=$4
  (cd "$root" &&
    awk -v check="$check" -v tree="$tree" -v list="$list" -v allowedList="$allowed" -v rootList="$roots" '
      BEGIN {
        count = split(list, names, " ")
        for (i = 1; i <= count; i++) floor[names[i]] = i
        count = split(allowedList, pairs, " ")
        for (i = 1; i <= count; i++) { split(pairs[i], ends, "->"); allowed[ends[1] " -> " ends[2]] = 1 }
        rootCount = split(rootList, roots, " ")
        failed = 0
      }
      # The deepest listed folder that holds path (inside the tree), or "" for none.
      function group(path,    parts, count, i, prefix, found) {
        count = split(path, parts, "/")
        prefix = ""; found = ""
        for (i = 1; i < count; i++) {
          prefix = (i == 1) ? parts[i] : prefix "/" parts[i]
          if (prefix in floor) found = prefix
        }
        return found
      }
      # The path with its "." and ".." steps taken; "" when it leaves the repository.
      function normal(path,    parts, count, i, kept, out) {
        count = split(path, parts, "/")
        kept = 0
        for (i = 1; i <= count; i++) {
          if (parts[i] == "" || parts[i] == ".") continue
          if (parts[i] == "..") { if (kept == 0) return ""; kept--; continue }
          out[++kept] = parts[i]
        }
        path = ""
        for (i = 1; i <= kept; i++) path = (i == 1) ? out[i] : path "/" out[i]
        return path
      }
      function folderOf(path) { sub("/[^/]*$", "", path); return path }
      # The file of the repository an include names, as the compiler finds it; "" for none.
      function resolve(file, name, quoted,    found, i) {
        if (substr(name, 1, 1) == "/") return ""
        if (quoted) { found = normal(folderOf(file) "/" name); if (found in exists) return found }
        for (i = 1; i <= rootCount; i++) { found = normal(roots[i] "/" name); if (found in exists) return found }
        return ""
      }
      function report(file, line, text, why) {
        if (check) printf "%s:%s: includes %s, %s\n", file, line, text, why
        failed = 1
      }
      # The name as written, and the file it finds where the spelling does not say it.
      function named(name, found) {
        return (found == tree "/" name || found == "engine/Source/" name) ? name : name " (" found ")"
      }
      # One logical line of a source: an include that goes up a floor is counted and, with --check, printed.
      function directive(file, line, text,    name, closing, quoted, found, from, to, pair) {
        gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", text)
        if (text !~ /^[ \t]*#[ \t]*(include|include_next|import)([^A-Za-z0-9_]|$)/) return
        sub(/^[ \t]*#[ \t]*(include_next|include|import)[ \t]*/, "", text)
        quoted = substr(text, 1, 1) == "\""
        if (!quoted && substr(text, 1, 1) != "<") { report(file, line, text, "a name the check cannot read"); return }
        closing = quoted ? "\"" : ">"
        name = substr(text, 2)
        if (index(name, closing) == 0) return
        name = substr(name, 1, index(name, closing) - 1)
        found = resolve(file, name, quoted)
        if (found == "") return
        if (tree == "engine/Source" && found ~ /^game\//) { report(file, line, named(name, found), "the game, above the engine"); return }
        if (index(found, tree "/") != 1) return
        from = group(substr(file, length(tree) + 2)); to = group(substr(found, length(tree) + 2))
        if (from == "" || to == "" || from == to) return
        pair = from " -> " to
        n[pair]++
        if (floor[to] > floor[from]) {
          up[pair] = 1
          if (!(pair in allowed)) report(file, line, named(name, found), "a floor above")
        }
      }
      { exists[$0] = 1; all[++fileCount] = $0 }
      END {
        for (f = 1; f <= fileCount; f++) {
          file = all[f]
          if (index(file, tree "/") != 1 || file !~ /\.(h|cpp|inc)$/) continue
          number = 0; text = ""; first = 0
          while ((getline part < file) > 0) {
            number++
            if (text == "") first = number
            # A backslash at the end continues the line, as the compiler splices it.
            if (part ~ /\\$/) { text = text substr(part, 1, length(part) - 1); continue }
            directive(file, first, text part)
            text = ""
          }
          if (text != "") directive(file, first, text)
          close(file)
        }
        if (check) exit failed
        for (k in n) {
          mark = (k in up) ? ((k in allowed) ? "  UPWARD, allowed" : "  UPWARD") : ""
          printf "%-24s %4d%s\n", k, n[k], mark
        }
      }' "$sources")
}

if ((check)); then
  failed=0
  floors game/Source "$game_floors" "" "game/Source engine/Source" || failed=1
  floors engine/Source "$engine_floors" "$engine_allowed" "engine/Source" || failed=1
  exit "$failed"
fi
echo "game/Source"
floors game/Source "$game_floors" "" "game/Source engine/Source" | sort
echo "engine/Source"
floors engine/Source "$engine_floors" "$engine_allowed" "engine/Source" | sort
