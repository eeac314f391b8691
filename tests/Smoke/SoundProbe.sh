#!/usr/bin/env bash
# The sound-device probe of tools/run.sh: a driver that opens a device is
# answered with status 0 and nothing printed, one that opens none with
# status 1 and the reason.
set -u
probe="$1"
fail() { echo "FAIL: $*"; exit 1; }
out=$(SDL_AUDIODRIVER=dummy "$probe" 2>/dev/null) || fail "the dummy driver's device did not open: $out"
[ -z "$out" ] || fail "printed on success: $out"
status=0
out=$(SDL_AUDIODRIVER=no-such-driver "$probe" 2>/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "a driver without a device gave status $status"
[ -n "$out" ] || fail "no reason printed"
echo "ok: $out"
