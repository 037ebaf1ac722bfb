#!/usr/bin/env bash
# Runs `koma play` headless under strace on hostile game folders (files linked out of the folder
# for each reader, FIFOs, a link to /dev/zero, a start scene named out of the folder) and on an
# untouched one, and fails when any run opens or writes a file it has no business with.
#
# What a run may do, by the path each open resolves to (links followed):
#   read and write  the data folder and the screenshot folder
#   read            the game folder; the koma program and its media module; the system's
#                   libraries and shared files (/lib*, /usr/lib*, /usr/share: GL vendor files,
#                   driver settings, fonts, locales), its settings (/etc: the loader's cache,
#                   nsswitch and passwd for the home folder, SSL and font settings), /proc, /sys
#                   and the devices of /dev but /dev/zero
#   read and write  /dev/null, and the OpenGL driver's own shader cache in the home folder
# Anything else fails the check, and so does every attempt, even one that fails, at the folder
# the hostile links point into.
#   scripts/check-confinement.sh [BUILD_FOLDER]
# Exit 0 when every run kept to that, 1 when one did not, 77 when strace is missing or cannot
# trace here.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
koma=$build/koma
demo=$build/games/demo
for need in "$koma" "$demo/game.ini"; do
  [ -e "$need" ] || { echo "check-confinement.sh: $need is not built" >&2; exit 2; }
done
if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "check-confinement.sh: skipped: strace is missing or cannot trace here (apt-get install strace)" >&2
  exit 77
fi

# The drivers leak a little at exit; a sanitized build checks for that elsewhere.
export LSAN_OPTIONS=${LSAN_OPTIONS:-detect_leaks=0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
outside=$work/outside
mkdir -p "$outside"

# A fresh game folder for the case NAME: the demo, hard-linked (every change removes the file
# it changes first, so the demo is never written).
new_game() {
  local game=$work/$1/game
  mkdir -p "$work/$1"
  cp -al "$demo" "$game"
  echo "$game"
}
# Moves the game's file out of the folder and leaves a link to it in its place.
link_out() {
  local game=$1 relative=$2 moved
  moved=$outside/$(echo "$relative" | tr / _)
  mv "$game/$relative" "$moved"
  ln -s "$moved" "$game/$relative"
}
fifo() {
  rm -f "$1/$2"
  mkfifo "$1/$2"
}

failed=0
# Runs the player on case NAME's game folder (with the options after it) and checks its trace
# and that it ended with the exit status EXPECTED (so that a run which stopped early for another
# reason does not pass for one that kept to its folders).
check_run() {
  local name=$1 expected=$2
  shift 2
  local folder=$work/$name
  local game=$folder/game data=$folder/data shots=$folder/out trace=$folder/trace
  set +e
  timeout 60 strace -ff -qq -y -o "$trace" \
    -e trace=open,openat,openat2,creat,truncate,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat \
    "$koma" play --game "$game" --data-dir "$data" --headless --screenshot-dir "$shots" --fixed-dt 0.25 "$@" \
    >"$folder/stdout" 2>"$folder/stderr"
  local status=$?
  set -e
  if [ $status -eq 124 ]; then
    echo "FAIL $name: the run did not end within 60 s"
    failed=1
    return
  fi
  if [ $status -ne "$expected" ]; then
    echo "FAIL $name: exit $status, not $expected:"
    tail -n 3 "$folder/stderr" | sed 's/^/  /'
    failed=1
    return
  fi
  local cache=${XDG_CACHE_HOME:-$HOME/.cache}/mesa_shader_cache
  if ! python3 - "$trace" "$game" "$data" "$shots" "$outside" "$koma" "$build/koma_media.so" "$cache" <<'PY'
import re, sys
import glob
trace, game, data, shots, outside, koma, module, cache = sys.argv[1:]
reads = [game, data, shots, koma, module, "/lib", "/lib64", "/usr/lib", "/usr/lib64", "/usr/share", "/etc",
         "/proc", "/sys", "/dev", cache]
writes = [data, shots, "/dev/null", cache]
def under(path, folders):
    return any(path == f or path.startswith(f.rstrip("/") + "/") for f in folders)
call = re.compile(r'^(\w+)\((.*)\) = (-?\d+)(<([^>]*)>)?')
strings = re.compile(r'(?:(\d+)<([^>]*)>, )?"((?:[^"\\]|\\.)*)"')
bad = []
# One file per thread (-ff), so that no call is split across lines by another thread's.
lines = [line for name in sorted(glob.glob(trace + ".*")) for line in open(name, errors="replace")]
for line in lines:
    m = call.match(line)
    if not m:
        continue
    name, args, result, resolved = m.group(1), m.group(2), int(m.group(3)), m.group(5)
    # The paths the call names, joined to the folder of its descriptor or to the working folder.
    named = []
    for fd, folder, path in strings.findall(args):
        named.append(path if path.startswith("/") or not folder else folder + "/" + path)
    if any(under(p, [outside]) for p in named + ([resolved] if resolved else [])):
        bad.append("reaches outside the game folder: " + line.strip())
        continue
    if result < 0:
        continue
    opens = name in ("open", "openat", "openat2", "creat")
    writing = not opens or name == "creat" or re.search(r'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC', args)
    paths = [resolved] if opens and resolved else named
    for p in paths:
        if p == "/dev/zero" or not under(p, writes if writing else reads):
            bad.append(("writes " if writing else "reads ") + p + ": " + line.strip())
for b in bad[:20]:
    print("  " + b)
sys.exit(1 if bad else 0)
PY
  then
    echo "FAIL $name: the run opened or wrote what it must not (trace: see above)"
    failed=1
  else
    echo "ok   $name (exit $status)"
  fi
}

autoplay=(--autoplay --autoplay-limit 5)

new_game untouched >/dev/null
check_run untouched 0 "${autoplay[@]}"

# What the title reads (a UI picture and component, the fonts, the title music) and the movies,
# each linked out in one folder: none of it stops the run.
game=$(new_game readers-linked-out)
for relative in AVGUI/title_logo.png AVGUI/MainThemeMain.xml Sound/BGM/title.ogg \
  $(cd "$game" && ls Fonts/*.otf Video/*.mp4); do
  link_out "$game" "$relative"
done
check_run readers-linked-out 0 "${autoplay[@]}"

for relative in gamedata.db rsinfo.db scenes/opentheme.xml; do
  name=linked-out-$(echo "$relative" | tr / _)
  game=$(new_game "$name")
  link_out "$game" "$relative"
  check_run "$name" 1 "${autoplay[@]}"
done

game=$(new_game include-linked-out)
link_out "$game" scenes/parts/ingame_ui.xml
check_run include-linked-out 1 --scene gamestart --frames 8

for relative in gamedata.db scenes/opentheme.xml; do
  name=fifo-$(echo "$relative" | tr / _)
  game=$(new_game "$name")
  fifo "$game" "$relative"
  check_run "$name" 1 "${autoplay[@]}"
done

game=$(new_game fifo-fonts)
for font in "$game"/Fonts/*.otf; do fifo "$game" "Fonts/$(basename "$font")"; done
check_run fifo-fonts 0 "${autoplay[@]}"

game=$(new_game dev-zero-database)
rm "$game/gamedata.db"
ln -s /dev/zero "$game/gamedata.db"
check_run dev-zero-database 1 "${autoplay[@]}"

game=$(new_game start-scene-out-of-folder)
cp "$game/scenes/opentheme.xml" "$outside/escape.xml"
rm "$game/game.ini"
printf '[game]\nid = koma-demo\nstart_scene = ../../../outside/escape\ndb_key = koma-demo-key\n' >"$game/game.ini"
check_run start-scene-out-of-folder 2 "${autoplay[@]}"

exit $failed
