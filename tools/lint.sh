#!/usr/bin/env bash
# Checks the format (clang-format, .clang-format) of every C++ file under
# engine/, game/, tools/, tests/ and bench/, that no include of game/Source
# or engine/Source goes up a floor (tools/include-floors.sh), then runs
# clang-tidy (.clang-tidy) over each of their sources in
# build/compile_commands.json, in parallel.
# Fails on any finding. A source that passed clang-tidy is not checked again
# until its preprocessed text, its compile command or the configuration
# changes (the record is kept in build/lint-cache/).
# Usage: tools/lint.sh          check everything (needs a build: tools/build.sh)
#        tools/lint.sh --fix    reformat the files in place, then check
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

fix=0
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *) echo "Usage: tools/lint.sh [--fix]" >&2; exit 2 ;;
esac

folders=(engine game tools tests bench)
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
jobs=$(nproc)

# ---- Format
if [[ $fix -eq 1 ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" clang-format -i
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" clang-format --dry-run --Werror 2>/tmp/lint-format.$$; then
  cat /tmp/lint-format.$$ >&2
  rm -f /tmp/lint-format.$$
  echo "lint: files not formatted; tools/lint.sh --fix reformats them." >&2
  exit 1
fi
rm -f /tmp/lint-format.$$

# ---- The floors of game/Source and engine/Source (tools/include-floors.sh)
if ! "$root/tools/include-floors.sh" --check >&2; then
  echo "lint: an include goes up a floor of game/Source or engine/Source (see docs/ARCHITECTURE.md, The layers)." >&2
  exit 1
fi

# ---- clang-tidy
database="$root/build/compile_commands.json"
if [[ ! -f "$database" ]]; then
  echo "lint: $database is missing; build first (tools/build.sh)." >&2
  exit 1
fi
cache="$root/build/lint-cache"
report="$cache/report.$$"
mkdir -p "$cache" "$report"
trap 'rm -rf "$report"' EXIT

# The configuration and the tool's version belong to every record's key.
config_key=$( (clang-tidy --version; cat .clang-tidy tests/.clang-tidy) | sha256sum | cut -d' ' -f1)

# One line per source: the file, then its compile command, tab-separated.
python3 - "$database" "$root" <<'EOF' >"$report/units"
import json, sys
database, root = sys.argv[1], sys.argv[2]
folders = tuple(f"{root}/{f}/" for f in ("engine", "game", "tools", "tests", "bench"))
for entry in json.load(open(database)):
    if entry["file"].startswith(folders):
        command = entry.get("command") or " ".join(entry["arguments"])
        print(f"{entry['file']}\t{entry['directory']}\t{command}")
EOF

check_unit() {
  local file directory command
  IFS=$'\t' read -r file directory command <<<"$1"
  # The preprocessed text with its comments (NOLINT markers included) stands
  # for the file and everything it includes.
  local preprocess=() skip=0 word
  for word in $command; do
    if [[ $skip -eq 1 ]]; then skip=0; continue; fi
    case "$word" in
      -o|-MF|-MT|-MQ) skip=1 ;;
      -c|-MD|-MMD) ;;
      *) preprocess+=("$word") ;;
    esac
  done
  local key
  key=$( (echo "$CONFIG_KEY $command"; cd "$directory" && "${preprocess[@]}" -E -C 2>/dev/null) | sha256sum | cut -d' ' -f1)
  if [[ -f "$CACHE/$key" ]]; then
    return 0
  fi
  local out
  out=$(mktemp "$REPORT/tidy.XXXXXX")
  if clang-tidy -p "$ROOT/build" --quiet "$file" >"$out" 2>&1; then
    touch "$CACHE/$key"
    rm -f "$out"
  fi
}
export -f check_unit
export CONFIG_KEY="$config_key" CACHE="$cache" REPORT="$report" ROOT="$root"

tr '\n' '\0' <"$report/units" | xargs -0 -n 1 -P "$jobs" bash -c 'check_unit "$1"' _

shopt -s nullglob
failed=("$report"/tidy.*)
if [[ ${#failed[@]} -gt 0 ]]; then
  # A finding in a header shows once, however many sources include it.
  cat "${failed[@]}" | grep -E '^/.*: (warning|error): ' | sed "s|^$root/||" | sort -u >&2 || cat "${failed[@]}" >&2
  echo "lint: clang-tidy findings in ${#failed[@]} source(s)." >&2
  exit 1
fi
echo "lint: clean."
