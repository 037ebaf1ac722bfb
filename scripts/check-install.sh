#!/usr/bin/env bash
# Checks a player made to be moved: an installation (`cmake --install` into a temporary prefix)
# or a package (`koma package` of a game), the folder moved to another place, and the moved
# `koma` playing the game on its own until it has played the story's movie, with the media
# module loaded from the moved folder (not from the build folder, which it would fall back to).
#   scripts/check-install.sh CMAKE BUILD_DIR GAME_DIR      an installation, playing GAME_DIR and
#                                                          making a new game from its template
#   scripts/check-install.sh --package KOMA GAME_DIR       a package of GAME_DIR, through its launcher
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mode=installation
[ "$1" = --package ] && mode=package
if [ $mode = package ]; then
  koma=$2 game=$3
  "$koma" package "$game" -o "$work/installed" >/dev/null
  what="package of $game" played="its copy of $game"
  # The launcher names the game itself, and passes the rest on to koma play.
  play=("$work/moved/play")
  needed=(bin/koma lib/koma/koma_media.so play game/game.ini game/gamedata.db game/rsinfo.db)
  left_out=(game/story)  # the sources stay with the maker
else
  cmake=$1 build=$2 game=$3
  "$cmake" --install "$build" --prefix "$work/installed" >/dev/null
  what=installation played=$game
  play=("$work/moved/bin/koma" play --game "$game")
  needed=(bin/koma lib/koma/koma_media.so)
  left_out=()
fi
mv "$work/installed" "$work/moved"
module=$work/moved/lib/koma/koma_media.so
for file in "${needed[@]}"; do
  [ -e "$work/moved/$file" ] || { echo "check-install: the $what has no $file" >&2; exit 1; }
done

for file in "${left_out[@]}"; do
  [ ! -e "$work/moved/$file" ] || { echo "check-install: the $what holds $file" >&2; exit 1; }
done

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# In a sanitized build the leak check runs with the suppressions for the system drivers' own
# allocations, as for the test programs (tests/support/environment.cpp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/support/lsan_suppressions.txt}
if ! LD_DEBUG=files "${play[@]}" --data-dir "$work/data" --headless --autoplay >"$work/out" 2>"$work/err"; then
  grep -v '^ *[0-9]*:' "$work/err" >&2 || true
  echo "check-install: the moved $what failed to play $played" >&2
  exit 1
fi
if ! grep -qF "file=$module [0];  dynamically loaded by" "$work/err"; then
  grep -v '^ *[0-9]*:' "$work/err" >&2 || true
  grep -F 'koma_media' "$work/err" >&2 || true
  echo "check-install: the moved $what did not load its media module from $module" >&2
  exit 1
fi
# An installation makes new games from its own template.
if [ $mode = installation ] && ! { "$work/moved/bin/koma" new "$work/new-game" &&
  "$work/moved/bin/koma" lint "$work/new-game"; } >"$work/out" 2>"$work/err"; then
  cat "$work/err" >&2
  echo "check-install: the moved $what cannot make a new game" >&2
  exit 1
fi
echo "the moved $what played $played with the media module of $work/moved"
