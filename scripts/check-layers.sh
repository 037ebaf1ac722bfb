#!/usr/bin/env bash
# Checks that the code keeps to its layers where include paths cannot see it: no include climbs
# out of its folder with "..", SDL is included only by the SDL backends, SQLite only by the
# game's data layer, and the engine, toolkit, rig and services name nothing of the game (its
# scenes, tags and tables). Known exceptions are in scripts/layer-allow.txt, each to be
# removed. Run by ctest; prints every breach and exits 1.
#   scripts/check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

allow_list=scripts/layer-allow.txt
code_folders=(engine toolkit rig services game tools)
below_game=(engine toolkit rig services)
game_names=(DataBase DirectorSystem gamestart opentheme cutNoNow rsinfo.db gamedata.db)
failed=0

breach() {
  echo "check-layers: $*" >&2
  failed=1
}

# Files under the given folders that include a header matching the pattern, one a line.
files_including() {
  local pattern=$1
  shift
  grep -rlE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$@" || true
}

# The include paths keep each layer to the layers below it; a path climbing out of the folder
# it starts from would get round them.
while IFS= read -r file; do
  breach "$file includes a header by a path with \"..\": spell it from the source root"
done < <(files_including '([^">]*/)?\.\./' "${code_folders[@]}")

# Only the SDL backend and the toolkit's SDL_ttf text backend see SDL (the headless backend
# draws through the SDL backend's own classes and includes no SDL header).
while IFS= read -r file; do
  case "$file" in
    engine/backends/sdl/* | toolkit/text/ttf*) ;;
    *) grep -qxF "$file SDL" "$allow_list" ||
         breach "$file includes SDL: only engine/backends/sdl and toolkit/text/ttf* may" ;;
  esac
done < <(files_including 'SDL2?/|SDL[_.a-z]' "${code_folders[@]}")

# Only the game's data layer (its connection and query classes) sees SQLite.
while IFS= read -r file; do
  case "$file" in
    game/data/*) ;;
    *) breach "$file includes SQLite: only game/data may" ;;
  esac
done < <(files_including 'sqlite3|sqlcipher/' "${code_folders[@]}")

# The layers below the game name none of its scenes, tags or tables.
names_seen=()
for name in "${game_names[@]}"; do
  while IFS= read -r file; do
    names_seen+=("$file $name")
    grep -qxF "$file $name" "$allow_list" ||
      breach "$file names the game's \"$name\": the layers below game/ must not know it"
  done < <(grep -rlF "$name" "${below_game[@]}" || true)
done

# An exception that no longer happens is taken off the list, so the list stays the work left.
while read -r file what; do
  [ -z "$file" ] || [ "${file:0:1}" = "#" ] && continue
  if [ "$what" = SDL ]; then
    [ -n "$(files_including 'SDL2?/|SDL[_.a-z]' "$file" 2>/dev/null)" ] && continue
  else
    printf '%s\n' "${names_seen[@]}" | grep -qxF "$file $what" && continue
  fi
  breach "$allow_list: \"$file $what\" no longer happens: remove the line"
done < "$allow_list"

exit "$failed"
