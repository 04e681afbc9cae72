#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS, all at once, and sums
# up. Called by `./do fuzz [SECONDS]` after the build:
#
#   tools/fuzz.sh BUILD_DIR SECONDS
#
# Targets are the programs BUILD_DIR/fuzz/*_fuzz (one per fuzz/*_fuzz.cpp).
# Each keeps its corpus in BUILD_DIR/corpus/NAME, which grows from run to
# run; it starts from fuzz/seeds/NAME/ and, for the content loader, from the
# game's own content files. A finding (crash, sanitizer report, hang, memory
# without end) is saved as BUILD_DIR/findings/NAME-*; reproduce it with
# BUILD_DIR/fuzz/NAME FILE. The run fails when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
build=$1
seconds=$2

shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no fuzz targets in $build/fuzz" >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

mkdir -p "$build/findings" "$build/logs"

# Seeds: the committed ones, and for the content loader every content file
# of the game as each role an input can take (scene, prefab, build settings).
seed() {
  local name=$1 corpus=$2
  if [[ -d fuzz/seeds/$name ]]; then cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true; fi
  if [[ $name == content_loader_fuzz ]]; then
    local f
    for f in content/scenes/*.json; do
      { printf '\x00'; cat "$f"; } >"$corpus/scene-$(basename "$f")"
    done
    for f in content/prefabs/*.json; do
      { printf '\x01'; cat "$f"; } >"$corpus/prefab-$(basename "$f")"
    done
    { printf '\x02'; cat content/build.json; } >"$corpus/build.json"
  fi
}

# Longest input a target is given (the content loader's seeds are whole
# scene files; the others are short lines).
max_len() {
  case $1 in
    content_loader_fuzz) echo 131072 ;;
    *) echo 8192 ;;
  esac
}

pids=()
names=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  seed "$name" "$corpus"
  dict=()
  if [[ -f fuzz/$name.dict ]]; then dict=(-dict="fuzz/$name.dict"); fi
  # -timeout: one input running this long is a hang; -rss_limit_mb: memory
  # without end. The fuzzer's own output goes to the log.
  "$t" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
    -max_len="$(max_len "$name")" -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
    >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
echo "fuzz: ${#names[@]} targets, $seconds s each, at once"
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log=$build/logs/$name.log
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
  inputs=$(find "$build/corpus/$name" -type f | wc -l)
  if ((status == 0)); then
    echo "fuzz: $name: ${runs:-?} runs, no finding; corpus $inputs inputs (${cov:-no coverage line})"
  else
    failed=1
    echo "fuzz: $name: FINDING (exit $status) after ${runs:-?} runs; see $log"
    grep -E 'ERROR: |runtime error|SUMMARY: |fuzz: |Test unit written' "$log" | head -8 | sed 's/^/  /'
  fi
done
if ((failed)); then
  echo "fuzz: findings are in $build/findings/"
  exit 1
fi
