#!/usr/bin/env bash
# Builds everything with warnings as errors, checks format and lint
# (tools/lint.sh), and runs every test, those that need a display under their
# own virtual X server with Mesa's software OpenGL, and the driver workarounds'
# guard (tools/fence-guard.sh) beside them; then every fuzz target over
# its seeds and regressions, the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded parts and the whole game under
# ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/build.sh" -DBLINKVALE_WERROR=ON
# The driver workarounds' guard runs meanwhile, its reproducers at the lowest priority.
guard_log="$root/build/fence-guard.log"
"$root/tools/fence-guard.sh" >"$guard_log" 2>&1 &
guard=$!
# The fuzz and sanitizer trees build meanwhile, at the lowest priority: they
# take the cores that the lint's last sources and the on-screen tests, which
# run one at a time, leave idle, and their stages below then only run. In a
# process group of its own, so that a failure here stops all of it, but in
# this session: the kernel shares the processor between sessions first, and
# the priority would only count within one.
trees_log="$root/build/sanitizer-trees.log"
set -m
BLINKVALE_BUILD_ONLY=1 nice -n 19 bash -c \
  '"$0/tools/fuzz.sh" 0 && "$0/tools/sanitized-tests.sh" && "$0/tools/thread-sanitized-tests.sh"' \
  "$root" >"$trees_log" 2>&1 &
trees=$!
set +m
trap 'kill -- -"$trees" 2>/dev/null || true' EXIT
"$root/tools/lint.sh"
cd "$root/build"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
wait "$guard" || { cat "$guard_log" >&2; exit 1; }
if ! wait "$trees"; then
  cat "$trees_log" >&2
  exit 1
fi
trap - EXIT
"$root/tools/fuzz.sh" 0
"$root/tools/sanitized-tests.sh"
"$root/tools/thread-sanitized-tests.sh"
