#!/usr/bin/env bash
# One entry point for players and makers:
#   ./koma.sh run     install what is missing, build the player and the demo game alone, and
#                     play it
#   ./koma.sh test    install what is missing, build everything with warnings as errors, and
#                     run every test in Release (build/), then under the address and
#                     undefined-behaviour sanitizers (build-asan/)
#   ./koma.sh build   install what is missing and build everything in Release into build/
# KOMA_JOBS sets how many compilers and tests run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")"

jobs=${KOMA_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Configures and builds the folder $1 with the CMake options that follow; KOMA_TARGETS, when
# set, names the only targets to build.
configure_and_build() {
  local folder=$1
  shift
  cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
  # shellcheck disable=SC2086 # the targets are words
  cmake --build "$folder" -j "$jobs" ${KOMA_TARGETS:+--target $KOMA_TARGETS}
}

build() {
  scripts/install-deps.sh
  configure_and_build build -DCMAKE_BUILD_TYPE=Release
}

run() {
  # The player and the demo game it plays: the tests, benchmarks and the rest wait for `test`.
  KOMA_TARGETS="koma demo_game" build
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/koma play "$@"
  fi
  echo "No display found: playing the demo game headless with autoplay."
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  exec build/koma play --headless --autoplay "$@"
}

run_tests() {
  scripts/install-deps.sh
  configure_and_build build -DCMAKE_BUILD_TYPE=Release -DKOMA_WERROR=ON
  ctest --test-dir build --output-on-failure -j "$jobs" "$@"
  # The sanitizers slow every test down; the benchmarks are left out of this build.
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Asan -DKOMA_WERROR=ON -DKOMA_BUILD_BENCH=OFF
  ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@"
}

case "${1:-}" in
  build) shift; build "$@" ;;
  run) shift; run "$@" ;;
  test) shift; run_tests "$@" ;;
  *)
    echo "usage: ./koma.sh run|test|build [arguments for koma play or ctest]" >&2
    exit 2
    ;;
esac
