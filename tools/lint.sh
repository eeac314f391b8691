#!/usr/bin/env bash
# Checks the format (clang-format, .clang-format) of every C++ file under
# engine/, game/, tools/, tests/ and bench/, that no include of game/Source
# or engine/Source goes up a floor (tools/include-floors.sh) and that those
# trees name every plain colour and block size (tools/named-literals.sh),
# then runs clang-tidy (.clang-tidy) over each of their sources in
# build/compile_commands.json, in parallel.
# Fails on any finding. A source that passed clang-tidy is not checked again
# until a file it includes, its compile command or the configuration changes
# (the record is kept in build/lint-cache/).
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

# ---- The plain colours and the block sizes by name (tools/named-literals.sh)
if ! "$root/tools/named-literals.sh" >&2; then
  echo "lint: a plain colour or a block size written as a number (see docs/CONVENTIONS.md, Naming)." >&2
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

# One line per source: the file, then the key of its record, tab-separated.
# The key stands for the compile command and the bytes of every file the
# build found the source to include, as the build's own dependency records
# list them (NOLINT markers and all): what a build would compile again, the
# lint checks again, without preprocessing every source to find out.
ninja -C "$root/build" -t deps >"$report/deps"
python3 - "$database" "$root" "$config_key" "$report/deps" <<'EOF' >"$report/units"
import hashlib, json, os, shlex, sys
database, root, config_key, deps_file = sys.argv[1:5]
folders = tuple(f"{root}/{f}/" for f in ("engine", "game", "tools", "tests", "bench"))
build = os.path.join(root, "build")

# ninja -t deps: "object: #deps N, ... (VALID)", then one indented path a line.
deps, current = {}, None
for line in open(deps_file):
    if line.startswith("    ") and current is not None:
        deps[current].append(line.strip())
    elif ": #deps " in line:
        current = None
        if "(VALID)" in line:
            current = os.path.normpath(os.path.join(build, line.split(": #deps ")[0]))
            deps[current] = []

digests = {}
def digest(path):
    if path not in digests:
        try:
            with open(path, "rb") as f:
                digests[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            digests[path] = "missing"
    return digests[path]

for entry in json.load(open(database)):
    if not entry["file"].startswith(folders):
        continue
    command = entry.get("command") or " ".join(entry["arguments"])
    words = shlex.split(command)
    output = words[words.index("-o") + 1] if "-o" in words else ""
    included = deps.get(os.path.normpath(os.path.join(entry["directory"], output)))
    if not included:
        # Not built, or its record is stale: no key, so it is checked.
        print(f"{entry['file']}\t")
        continue
    key = hashlib.sha256(config_key.encode() + command.encode())
    for path in included:
        key.update(f"{path}\0{digest(os.path.join(entry['directory'], path))}\0".encode())
    print(f"{entry['file']}\t{key.hexdigest()}")
EOF

check_unit() {
  local file key
  IFS=$'\t' read -r file key <<<"$1"
  if [[ -n $key && -f "$CACHE/$key" ]]; then
    return 0
  fi
  local out
  out=$(mktemp "$REPORT/tidy.XXXXXX")
  if clang-tidy -p "$ROOT/build" --quiet "$file" >"$out" 2>&1; then
    if [[ -n $key ]]; then
      touch "$CACHE/$key"
    fi
    rm -f "$out"
  fi
}
export -f check_unit
export CACHE="$cache" REPORT="$report" ROOT="$root"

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
