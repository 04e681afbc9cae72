#!/usr/bin/env bash
# The soak: N whole autoplay matches of the sanitised program, each with a
# random seed, as many at once as there are cores. Called by `./do soak [N]`
# after the build:
#
#   tools/soak.sh BUILD_DIR N
#
# A match fails on a non-zero exit, any sanitizer report on stderr, or an
# event stream that tools/soak_check.cpp rejects (non-finite numbers,
# fighters out of the world, no winner, cut short). Each match's files are
# kept in BUILD_DIR/soak/SEED/ when it fails; rerun one with its seed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
n=$2
game=$build/ragdoll-ring
check=$build/tools/soak_check
out=$build/soak
rm -rf "$out"
mkdir -p "$out"

# A match at game speed is minutes of game time; under the sanitizers it
# runs slower than real time on a busy machine. Past this it is a hang.
limit=${SOAK_TIMEOUT:-3600}

one() {
  local i=$1 seed=$2 dir=$out/$2 status=0 scene
  # Both fight scenes in turns: two autoplayed fighters, or an autoplayed
  # Red against the computer fighter.
  if ((i % 2 == 0)); then scene=2_twoPlayer; else scene=3_singlePlayer; fi
  mkdir -p "$dir/data"
  timeout "$limit" "$game" --headless --scene "$scene" --autoplay --until winner --seed "$seed" --data-dir "$dir/data" \
    --events "$dir/events.jsonl" >"$dir/stdout" 2>"$dir/stderr" || status=$?
  local why=""
  if ((status == 124)); then
    why="no end within $limit s"
  elif ((status != 0)); then
    why="exit status $status: $(head -c 300 "$dir/stderr" | tr '\n' ' ')"
  elif grep -qE 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$dir/stderr"; then
    why="sanitizer report: $(grep -m1 -E 'ERROR:|runtime error:' "$dir/stderr")"
  elif ! res=$("$check" "$dir/events.jsonl"); then
    why="events: $res"
  fi
  if [[ -n $why ]]; then
    echo "soak: seed $seed ($scene) FAILED: $why"
    return 1
  fi
  rm -rf "$dir"
  echo "soak: seed $seed ($scene) passed"
}
export -f one
export out game check limit

# Random seeds, distinct, below 2^31.
seeds=$(od -An -N$((4 * n)) -tu4 /dev/urandom | tr -s ' ' '\n' | sed '/^$/d' | awk '{print $1 % 2147483647}' | sort -un | head -n "$n")
while (($(wc -l <<<"$seeds") < n)); do seeds=$(printf '%s\n%s\n' "$seeds" "$RANDOM$RANDOM" | sort -un); done

jobs=$(nproc 2>/dev/null || echo 2)
results=$(awk '{print NR, $1}' <<<"$seeds" | xargs -P "$jobs" -I{} bash -c 'one {}' || true)
echo "$results" | grep FAILED || true
passed=$(grep -c ') passed$' <<<"$results" || true)
failed=$((n - passed))
echo "soak: $n matches: $passed passed, $failed failed"
((failed == 0))
