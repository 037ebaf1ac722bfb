#!/usr/bin/env bash
# One entry point for players and makers:
#   ./koma.sh run     install what is missing, build, and play the demo game
#   ./koma.sh test    install what is missing, build, and run every test
#   ./koma.sh build   install what is missing and build Release into build/
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)

build() {
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$jobs"
}

run() {
  build
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/koma play "$@"
  fi
  echo "No display found: playing the demo game headless with autoplay."
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  exec build/koma play --headless --autoplay "$@"
}

run_tests() {
  build
  ctest --test-dir build --output-on-failure -j "$jobs" "$@"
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
