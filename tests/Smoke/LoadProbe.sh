# Sourced by the smoke scripts: how much the machine slows the game, as
# testenv::LoadProbe measures it in the test program (tests/README.md, "Real
# time on a loaded machine"). A busy loop of the script's own wants a
# processor all the time; the wall time since it began per unit of the
# processor time it got is the slowdown: 1 where a processor is to spare,
# about 20 where twenty threads want each.

# Starts the probe; LoadProbeStop ends it.
LoadProbeStart() {
  (while :; do :; done) &
  load_probe=$!
  load_probe_began=$(date +%s%N)
}

# The slowdown since LoadProbeStart, at least 1, with one decimal.
LoadProbeSlowdown() {
  local stat wall_ms used_ms
  stat=$(cat "/proc/$load_probe/stat")
  # After "pid (name) " the fields count from the state: user and system time are the 12th and 13th.
  stat=${stat##*) }
  set -- $stat
  used_ms=$(( (${12} + ${13}) * 1000 / $(getconf CLK_TCK) ))
  wall_ms=$(( ($(date +%s%N) - load_probe_began) / 1000000 ))
  awk -v wall="$wall_ms" -v used="$used_ms" 'BEGIN { s = wall / (used > 10 ? used : 10); printf "%.1f", (s < 1) ? 1 : s }'
}

LoadProbeStop() {
  [ -n "${load_probe:-}" ] && kill "$load_probe" 2>/dev/null && wait "$load_probe" 2>/dev/null
  load_probe=""
}

# A player's promise of limit_ms: kept as it is unless the machine is
# overloaded (a thread that wants a processor gets less than half of one),
# stretched by the slowdown there.
PromisedMs() {
  local limit_ms=$1 slowdown=$2
  awk -v limit="$limit_ms" -v s="$slowdown" 'BEGIN { printf "%d", (s + 0 >= 2) ? limit * s : limit }'
}
