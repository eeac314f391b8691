#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs those that need no display: without DISPLAY the OpenGL
# tests skip themselves, and the tests that show a window are left out (Mesa's
# software driver is not built with the sanitizers), the roads through the real
# window among them (their program is not built here, so CTest's stand-in
# for its unlisted tests is left out too).
# Usage: tools/sanitized-tests.sh [extra ctest options]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
"$root/tools/sanitized-build.sh" "$build" "$sanitizers" blinkvale_tests
[[ ${BLINKVALE_BUILD_ONLY:-0} == 1 ]] && exit 0
cd "$build"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
env -u DISPLAY ctest --output-on-failure --parallel "$(nproc)" --timeout 300 \
  --exclude-regex 'KeScreen|OnScreen\.|^Smoke\.|Road|^blinkvale_road' "$@"
