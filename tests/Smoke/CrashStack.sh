#!/usr/bin/env bash
# Starts the real game with a temporary user data folder, sends it a
# segmentation fault (SIGSEGV by kill) once it runs its frames, and checks
# that it wrote the stack of the thread that took the fault to stderr, down
# through the run loop, that the fault's own exit status stayed (139), and
# that tools/crash-stack.sh reads the stack back with readable names.
# Usage: CrashStack.sh <game> <tools/crash-stack.sh>
set -u
game="$1"
reader="$2"
. "$(dirname "${BASH_SOURCE[0]}")/GameEnvironment.sh"

fail() {
  echo "FAIL: $*"
  echo "--- standard output ---"; cat "$work/out.log"
  echo "--- standard error ---"; cat "$work/err.log"
  exit 1
}

"$game" >"$work/out.log" 2>"$work/err.log" &
pid=$!
for _ in $(seq 1 600); do
  grep -q "Coordinator initialized." "$work/out.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "Coordinator initialized." "$work/out.log" || fail "the game did not start"
kill -SEGV "$pid"
status=0
wait "$pid" || status=$?

[ "$status" -eq 139 ] || fail "exit status $status, expected 139 (a segmentation fault)"
grep -q -F -x "Crashed on SIGSEGV. The stack of the failing thread:" "$work/err.log" ||
  fail "no stack on standard error"
grep -q "RunApplication" "$work/err.log" || fail "the stack does not reach the run loop"
"$reader" "$work/err.log" >"$work/read.log" 2>&1 || fail "the stack reader failed: $(cat "$work/read.log")"
grep -q "^RunApplication()" "$work/read.log" || fail "the reader did not name the run loop: $(cat "$work/read.log")"
echo "crash stack test passed"
