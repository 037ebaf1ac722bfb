#!/usr/bin/env bash
# Checks an installation of the player: `cmake --install` into a temporary prefix, the prefix
# moved to another folder, and the moved `koma` playing the demo game on its own until it has
# played the story's movie, with the media module loaded from the moved prefix (not from the
# build folder, which it would fall back to).
#   scripts/check-install.sh CMAKE BUILD_DIR GAME_DIR
set -euo pipefail
cmake=$1 build=$2 game=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
module=$work/moved/lib/koma/koma_media.so
for file in "$work/moved/bin/koma" "$module"; do
  [ -f "$file" ] || { echo "check-install: the installation has no ${file#"$work/moved/"}" >&2; exit 1; }
done

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# In a sanitized build the leak check runs with the suppressions for the system drivers' own
# allocations, as for the test programs (tests/support/environment.cpp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/support/lsan_suppressions.txt}
if ! LD_DEBUG=files "$work/moved/bin/koma" play --game "$game" --data-dir "$work/data" --headless --autoplay \
       >"$work/out" 2>"$work/err"; then
  grep -v '^ *[0-9]*:' "$work/err" >&2 || true
  echo "check-install: the moved koma failed to play $game" >&2
  exit 1
fi
if ! grep -qF "file=$module [0];  dynamically loaded by" "$work/err"; then
  grep -v '^ *[0-9]*:' "$work/err" >&2 || true
  grep -F 'koma_media' "$work/err" >&2 || true
  echo "check-install: the moved koma did not load its media module from $module" >&2
  exit 1
fi
echo "the moved installation played $game with the media module of $work/moved"
