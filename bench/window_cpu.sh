#!/usr/bin/env bash
# The CPU a windowed run of the player takes, all its threads together (the software GL
# rasteriser draws on threads of its own), measured from /proc between the 3rd and the 10th
# second after its start, in a 1920 x 1080 window on a virtual X display of its own. Not run by
# CI: the figure depends on the machine and its load.
#
#   bench/window_cpu.sh KOMA [koma play options...]
#   bench/window_cpu.sh build/koma --scene gamestart --cut 17
#
# Prints "cpu NN.N %" (100 % is one core busy). Needs Xvfb.
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
  echo "usage: $0 KOMA [koma play options...]" >&2
  exit 2
fi
koma=$1
shift

readonly from=3 to=10 # seconds after the start
work=$(mktemp -d)
display=""
xvfb=""
player=""
cleanup() {
  [[ -n $player ]] && kill "$player" 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
    display=":$n"
    break
  fi
done
[[ -n $display ]] || { echo "$0: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done

# Clock ticks of user and system time of the whole process (all its threads).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

DISPLAY=$display SDL_AUDIODRIVER=dummy "$koma" play --window 1920x1080 --data-dir "$work/data" "$@" \
  >"$work/player.log" 2>&1 &
player=$!
sleep "$from"
kill -0 "$player" 2>/dev/null || { echo "$0: the player ended early:" >&2; cat "$work/player.log" >&2; exit 1; }
start=$(ticks "$player")
sleep $((to - from))
end=$(ticks "$player")
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s=$((to - from)) 'BEGIN { printf "cpu %.1f %%\n", 100 * t / hz / s }'
