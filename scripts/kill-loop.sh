#!/usr/bin/env bash
# The long kill loop: kills a writer of saves, settings, progress and first runs with SIGKILL at
# random moments, KILLS times (default 1100), and after each kill checks that every database
# opens with the game's key, passes SQLite's integrity check and holds every write the writer
# saw confirmed. ctest runs the same loop with a few hundred kills.
#   scripts/kill-loop.sh [KILLS] [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1100}
build=${2:-build}
program=$build/tests/koma_reliability_tests
if [ ! -x "$program" ]; then
  echo "kill-loop.sh: $program is not built (cmake --build $build --target koma_reliability_tests)" >&2
  exit 2
fi
KOMA_KILLS=$kills "$program" --gtest_filter='KillLoop.*'
