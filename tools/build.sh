#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (RelWithDebInfo):
# everything, or only the targets named with --target.
# Usage: tools/build.sh [--target NAME]... [extra cmake -D options]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
targets=()
options=()
while (($# > 0)); do
  if [[ "$1" == --target && $# -ge 2 ]]; then
    targets+=("$2")
    shift 2
  else
    options+=("$1")
    shift
  fi
done
"$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
if ((${#targets[@]} > 0)); then
  cmake --build "$root/build" --parallel "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$root/build" --parallel "$(nproc)"
fi
