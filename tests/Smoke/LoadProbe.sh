# Sourced by the smoke scripts: how much the machine slows the game, as
# testenv::LoadProbe measures it in the test program (tests/README.md, "Real
# time on a loaded machine"), the larger of two measures: a busy loop of the
# script's own wants a processor all the time, and the wall time since it
# began per unit of the processor time it got; and the threads that wanted a
# processor, machine wide (/proc/loadavg), per processor, sampled meanwhile.
# Both are 1 where a processor is to spare, about 20 where twenty threads want each.

# Starts the probe; LoadProbeStop ends it.
LoadProbeStart() {
  load_probe_samples=$(mktemp)
  (while :; do :; done) &
  load_probe=$!
  (while :; do
    read -r _ _ _ counts _ </proc/loadavg && echo "${counts%/*}"
    sleep 0.02
  done) >"$load_probe_samples" &
  load_probe_sampler=$!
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
  awk -v wall="$wall_ms" -v used="$used_ms" -v processors="$(nproc)" '
    { wanting += $1; samples++ }
    END {
      busy = wall / (used > 10 ? used : 10)
      crowd = samples > 0 ? wanting / samples / processors : 1
      s = busy > crowd ? busy : crowd
      printf "%.1f", (s < 1) ? 1 : s
    }' "$load_probe_samples"
}

LoadProbeStop() {
  local pid
  for pid in ${load_probe:-} ${load_probe_sampler:-}; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  [ -n "${load_probe_samples:-}" ] && rm -f "$load_probe_samples"
  load_probe="" load_probe_sampler="" load_probe_samples=""
}

# A player's promise of limit_ms: kept as it is unless the machine is
# overloaded (a thread that wants a processor gets less than half of one),
# stretched by the slowdown there.
PromisedMs() {
  local limit_ms=$1 slowdown=$2
  awk -v limit="$limit_ms" -v s="$slowdown" 'BEGIN { printf "%d", (s + 0 >= 2) ? limit * s : limit }'
}
