#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, then runs them in parallel.
# Usage: tools/fuzz.sh [seconds] [target...]
#   seconds > 0 (default 60): each target fuzzes that long from its seeds and
#     its growing corpus in build-fuzz/corpus/<target>/; what it finds is kept in
#     build-fuzz/findings/<target>/.
#   seconds = 0: each target runs once over its seeds and regressions and
#     nothing else, which is deterministic (CI).
# Exits non-zero when any target found something.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=($(cd "$root/fuzz" && ls -d */ | tr -d / | grep -vx -e Support -e Seeds))
fi

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBLINKVALE_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
[[ ${BLINKVALE_BUILD_ONLY:-0} == 1 ]] && exit 0

# Every target process makes its scratch folders in here; in memory where it
# can, as the map store targets write and flush many small files per run.
scratch="$build/tmp"
[[ -d /dev/shm && -w /dev/shm ]] && scratch="/dev/shm/blinkvale-fuzz-$(id -u)-$$"
export TMPDIR="$scratch"
mkdir -p "$TMPDIR" "$build/logs"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local target=$1 regressions="$root/fuzz/$1/Regressions" seeds="$build/corpus/seeds/$1"
  local inputs=("$seeds")
  [[ -d "$regressions" ]] && inputs+=("$regressions")
  local options=(-timeout=20 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1)
  if [[ $seconds -eq 0 ]]; then
    "$build/bin/fuzz_$target" "${options[@]}" -runs=0 "${inputs[@]}"
  else
    local corpus="$build/corpus/$target" findings="$build/findings/$target/"
    mkdir -p "$corpus" "$findings"
    "$build/bin/fuzz_$target" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$findings" \
      "$corpus" "${inputs[@]}"
  fi
}

pids=()
for target in "${targets[@]}"; do
  [[ -x "$build/bin/fuzz_$target" ]] || { echo "No fuzz target $target" >&2; exit 2; }
  run_target "$target" >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done
failed=()
for k in "${!targets[@]}"; do
  wait "${pids[$k]}" || failed+=("${targets[$k]}")
done
for target in "${targets[@]}"; do
  stats=$(grep -E '^stat::number_of_executed_units' "$build/logs/$target.log" | tail -1 | awk '{print $2}')
  echo "fuzz $target: ${stats:-?} runs (log: build-fuzz/logs/$target.log)"
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Findings in: ${failed[*]}" >&2
  for target in "${failed[@]}"; do
    tail -n 30 "$build/logs/$target.log" >&2
  done
  exit 1
fi
