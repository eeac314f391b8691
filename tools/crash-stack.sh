#!/usr/bin/env bash
# Reads a crash's stack as the game writes it to stderr (one frame a line,
# "program(name+0xoffset) [0xaddress]", the names as the linker keeps them)
# and prints each frame with its function named readably, the functions
# inlined into it, and the source line where the program still has its debug
# information; every other line passes through as it is. The game does not do
# this itself: a crashed process cannot be trusted with the heap, on which the
# names are built (engine/Source/Platform/CrashStack.h).
# Usage: tools/crash-stack.sh [FILE]   (standard input without FILE)
# Needs addr2line, c++filt and nm (binutils), and the programs and libraries
# the stack names, as they were when the crash happened.
set -euo pipefail

# The address within its file of a frame: the offset from the file's start,
# or from the named function's own address in its dynamic symbol table.
frame_address() {
  local file=$1 name=$2 offset=$3 base
  if [[ -z "$name" ]]; then
    printf '%d' "$offset"
    return
  fi
  base=$(nm -D --defined-only "$file" 2>/dev/null |
    awk -v name="$name" '{ symbol = $3; sub(/@.*/, "", symbol) } symbol == name { print $1; exit }')
  [[ -n "$base" ]] || return 1
  printf '%d' $((16#$base + offset))
}

# One frame: the functions inlined into it first, each with its source line
# where the file knows it, then its own. A frame's address is where its call
# returns to, so the call's line is found one byte back; but not in the frame
# the handler returns to, the system's own return from a signal.
read_frame() {
  local file=$1 name=$2 offset=$3 back=$4 address lines
  if [[ -r "$file" ]] && address=$(frame_address "$file" "$name" "$offset"); then
    lines=$(addr2line -C -f -i -e "$file" "$(printf '0x%x' $((address >= back ? address - back : 0)))" 2>/dev/null |
      paste - - | awk -F'\t' -v file="$file" '
        $1 != "??" { count++; names[count] = $1; places[count] = ($2 ~ /^(\?\?)?:/) ? "" : "  at " $2 }
        END { for (i = 1; i <= count; i++) printf "%s%s%s\n", names[i], places[i], (i < count) ? "  (inlined)" : "  [" file "]" }')
    if [[ -n "$lines" ]]; then
      printf '%s\n' "$lines"
      return
    fi
  fi
  if [[ -n "$name" ]]; then
    printf '%s +0x%x  [%s]\n' "$(c++filt "$name")" "$offset" "$file"
  else
    printf '?? +0x%x  [%s]\n' "$offset" "$file"
  fi
}

frame='^([^ (]+)\(([^)+]*)\+0x([0-9a-fA-F]+)\) ?\[0x[0-9a-fA-F]+\]$'
back=1
while IFS= read -r line || [[ -n "$line" ]]; do
  if [[ "$line" =~ $frame ]]; then
    read_frame "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "$((16#${BASH_REMATCH[3]}))" "$back"
    back=1
    [[ "${BASH_REMATCH[2]}" == OnCrashSignal ]] && back=0
  else
    printf '%s\n' "$line"
  fi
done < "${1:-/dev/stdin}"
