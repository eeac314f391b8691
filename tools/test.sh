#!/usr/bin/env bash
# Builds everything with warnings as errors, checks format and lint
# (tools/lint.sh), and runs every test, those that need a display under their
# own virtual X server with Mesa's software OpenGL; then every fuzz target over
# its seeds and regressions, the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded parts and the whole game under
# ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/build.sh" -DBLINKVALE_WERROR=ON
"$root/tools/lint.sh"
cd "$root/build"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
"$root/tools/fuzz.sh" 0
"$root/tools/sanitized-tests.sh"
"$root/tools/thread-sanitized-tests.sh"
