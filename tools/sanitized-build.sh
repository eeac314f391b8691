#!/usr/bin/env bash
# Configures and builds a tree of its own with the sanitizer flags given, for
# the sanitizer stages of the test command. Its debug information is the
# least (-g1: functions and line tables), which is what the sanitizers' stacks
# name, and compiles the test program's sources in a third less time or more.
#   tools/sanitized-build.sh BUILD_FOLDER "SANITIZER FLAGS" TARGET...
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
flags=$2
shift 2
"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLINKVALE_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=$flags" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "$@"
