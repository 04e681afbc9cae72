#!/usr/bin/env bash
# The web build's tests (./do test --web): the packages of package-lock.json
# (playwright-core only, no browser), then every tests/web/*.test.js under
# node's test runner. DESKTOP_PROGRAM, when given, is the desktop build's
# game, whose event streams the web build's must match.
#   run.sh BUILD_DIR [DESKTOP_PROGRAM]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: run.sh BUILD_DIR}")
if [[ ! -f $build/ragdoll-ring.js || ! -f $build/index.html ]]; then
  echo "run.sh: no web build in $build (./do web builds it)" >&2
  exit 1
fi
export RR_WEB_BUILD=$build
if [[ -n ${2:-} ]]; then
  RR_DESKTOP_PROGRAM=$(realpath -e "$2")
  export RR_DESKTOP_PROGRAM
fi
cd "$here"
npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-concurrency=1 ./*.test.js
