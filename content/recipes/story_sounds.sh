#!/usr/bin/env bash
# Makes the demo story's music and sound effects from ffmpeg's tone and noise generators
# (nothing downloaded):
#   story_sounds.sh GAME_DIR
# Music loops go to Sound/BGM/ (8 s chords that join without a click: they fade in and out),
# effects to Sound/SE/; all Ogg Vorbis, named as the story's clip columns name them.
set -euo pipefail
out=$1
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
mkdir -p "$out/Sound/BGM" "$out/Sound/SE"

# chord NAME SECONDS FREQ... : a soft looping chord of sine tones.
chord() {
  local name=$1 seconds=$2; shift 2
  local inputs=() mix="" i=0
  for f in "$@"; do
    inputs+=(-f lavfi -i "sine=frequency=$f:duration=$seconds")
    mix+="[$i]"; i=$((i + 1))
  done
  ff "${inputs[@]}" -filter_complex \
    "${mix}amix=inputs=$i,volume=0.5,afade=t=in:d=1,afade=t=out:st=$((seconds - 1)):d=1" \
    -c:a libvorbis -q:a 3 "$out/Sound/BGM/$name.ogg"
}
chord bgm_dusk 8 196 246.94 293.66
chord bgm_festival 8 261.63 329.63 392 523.25
chord bgm_rain 8 174.61 220 261.63
chord bgm_home 8 220 277.18 329.63 440

# noise NAME SECONDS COLOUR FILTER : shaped noise (wind, rain, splash, thunder).
noise() {
  ff -f lavfi -i "anoisesrc=color=$3:duration=$2:amplitude=0.5:seed=7" -af "$4" \
    -c:a libvorbis -q:a 3 "$out/Sound/SE/$1.ogg"
}
noise se_wind 6 pink "lowpass=f=600,tremolo=f=0.4:d=0.6,afade=t=in:d=1,afade=t=out:st=5:d=1"
noise se_rain 6 white "highpass=f=1500,lowpass=f=6000,volume=0.4,afade=t=in:d=0.5,afade=t=out:st=5.5:d=0.5"
noise se_splash 0.6 white "bandpass=f=1200:width_type=o:w=2,afade=t=out:st=0.05:d=0.55"
noise se_thunder 2.5 brown "lowpass=f=200,volume=3,afade=t=in:d=0.05,afade=t=out:st=0.3:d=2.2"

# tone NAME SECONDS EXPRESSION : a generated tone (chime, footsteps, door knock).
tone() {
  ff -f lavfi -i "aevalsrc=$3:s=44100:d=$2" -c:a libvorbis -q:a 3 "$out/Sound/SE/$1.ogg"
}
tone se_chime 2.5 "0.4*(sin(2*PI*1318.5*t)+0.6*sin(2*PI*1975.5*t))*exp(-2*t)"
tone se_steps 2 "0.6*sin(2*PI*90*t)*exp(-30*mod(t\,0.5))"
tone se_door 1.2 "0.7*sin(2*PI*140*t)*exp(-25*mod(t\,0.3))*lt(t\,0.9)"

# The config menu's volume test: a short two-note chime.
mkdir -p "$out/Sound/UISE"
ff -f lavfi -i "aevalsrc=0.5*sin(2*PI*(880+440*gte(t\,0.12))*t)*exp(-9*t):s=44100:d=0.45" -c:a libvorbis -q:a 3 "$out/Sound/UISE/UI_VolTest.ogg"
