#!/usr/bin/env bash
# The soak: N sessions of the sanitised program, each with a random seed and
# a random game speed from the settings' range (0.5 to 1.5), as many at once
# as there are cores. Called by `./do soak [N]` after the build:
#
#   tools/soak.sh BUILD_DIR N
#
# A session is the way a player goes, one run after another on one store
# (a folder of its own), each run at the session's speed (quitting puts the
# stored speed back to 1, so it is written again before each):
#   1. the intro, a few seconds;
#   2. the main menu, its two fighters sparring;
#   3. the loading scene with autoplay, of the mode the menu would have
#      stored (one player or two in turns): it loads the fight scene, whose
#      whole match plays to the winner scene (--until winner; a match not
#      won within 1800 s of game time, as ./do stats counts it, is a stall);
#   4. the winner scene the match left in the store, its fighters sparring.
# A run fails on a non-zero exit, any sanitizer report on stderr, or an
# event stream that tools/soak_check.cpp rejects (non-finite numbers,
# fighters out of the world, game time not at the session's speed, the
# scene it must reach not reached, no winner, cut short). A failed session
# keeps its files in BUILD_DIR/soak/SEED/; rerun one with its seed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
n=$2
game=$build/ragdoll-ring
check=$build/tools/soak_check
out=$build/soak
rm -rf "$out"
mkdir -p "$out"

# SOAK_SPEED=S plays every session at that speed instead.
speed_of_all=${SOAK_SPEED:-}

# A match at game speed is minutes of game time; under the sanitizers it
# runs slower than real time on a busy machine. Past this it is a hang.
limit=${SOAK_TIMEOUT:-3600}

# The store of a session before a run: the session's speed, and for the
# match the counters a play button of the menu leaves (mode, fight 0, 0 to 0).
store() {
  local prefs=$1/prefs.txt speed=$2 mode=${3:-}
  [[ -f $prefs ]] || printf 'ragdoll-ring preferences 1\n' >"$prefs"
  sed -i '/\twhatspeed\t/d' "$prefs"
  printf 'float\twhatspeed\t%s\n' "$speed" >>"$prefs"
  if [[ -n $mode ]]; then
    sed -i '/\t\(whatplayer\|roundint\|score1int\|score2int\)\t/d' "$prefs"
    printf 'int\twhatplayer\t%s\nint\troundint\t0\nint\tscore1int\t0\nint\tscore2int\t0\n' "$mode" >>"$prefs"
  fi
}

one() {
  local i=$1 seed=$2 dir=$out/$2 mode speed
  # One player and two in turns; a speed from 0.5 to 1.5 by the seed.
  if ((i % 2 == 0)); then mode=2; else mode=1; fi
  speed=${speed_of_all:-$(awk -v s="$seed" 'BEGIN { printf "%.2f", 0.5 + (s % 101) / 100 }')}
  mkdir -p "$dir/data"
  local leg why="" status
  # NAME SCENE SOAK_CHECK_OPTIONS -- GAME_OPTIONS
  for leg in "intro Intro --scene Intro -- --seconds 4" \
    "menu 1_mainMenu --scene 1_mainMenu -- --seconds 20" \
    "match LoadingScene --match --scene WinnerScene -- --autoplay --until winner --seconds 1800" \
    "winner WinnerScene --scene WinnerScene -- --seconds 15"; do
    read -r name scene rest <<<"$leg"
    local checks=${rest%% -- *} opts=${rest#* -- }
    if [[ $name == match ]]; then store "$dir/data" "$speed" "$mode"; else store "$dir/data" "$speed"; fi
    status=0
    # shellcheck disable=SC2086 # the options are words
    timeout "$limit" "$game" --headless --scene "$scene" --seed "$seed" --data-dir "$dir/data" $opts \
      --events "$dir/$name.jsonl" >"$dir/$name.stdout" 2>"$dir/$name.stderr" || status=$?
    if ((status == 124)); then
      why="$name: no end within $limit s"
    elif ((status != 0)); then
      why="$name: exit status $status: $(head -c 300 "$dir/$name.stderr" | tr '\n' ' ')"
      # What the stream shows of it (a stalled match: the fighters swapped).
      if ! res=$("$check" --speed "$speed" $checks "$dir/$name.jsonl"); then why="$why; events: $res"; fi
    elif grep -qE 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' \
      "$dir/$name.stderr"; then
      why="$name: sanitizer report: $(grep -m1 -E 'ERROR:|runtime error:' "$dir/$name.stderr")"
    elif ! res=$("$check" --speed "$speed" $checks "$dir/$name.jsonl"); then
      why="$name: events: $res"
    fi
    [[ -z $why ]] || break
  done
  local what="mode $mode, speed $speed"
  if [[ -n $why ]]; then
    echo "soak: seed $seed ($what) FAILED: $why"
    return 1
  fi
  rm -rf "$dir"
  echo "soak: seed $seed ($what) passed"
}
export -f one store
export out game check limit speed_of_all

# Random seeds, distinct, below 2^31.
seeds=$(od -An -N$((4 * n)) -tu4 /dev/urandom | tr -s ' ' '\n' | sed '/^$/d' | awk '{print $1 % 2147483647}' | sort -un | head -n "$n")
while (($(wc -l <<<"$seeds") < n)); do seeds=$(printf '%s\n%s\n' "$seeds" "$RANDOM$RANDOM" | sort -un); done

jobs=$(nproc 2>/dev/null || echo 2)
results=$(awk '{print NR, $1}' <<<"$seeds" | xargs -P "$jobs" -I{} bash -c 'one {}' || true)
echo "$results" | grep FAILED || true
passed=$(grep -c ') passed$' <<<"$results" || true)
failed=$((n - passed))
echo "soak: $n sessions (intro, menu, a whole match, winner scene): $passed passed, $failed failed"
((failed == 0))
