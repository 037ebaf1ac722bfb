#!/usr/bin/env bash
# Makes the demo game's media from Debian's tools alone (nothing downloaded):
#   make_media.sh OUT_DIR
# Pictures come from ffmpeg's generators and text drawing, sounds from its tone generators.
set -euo pipefail
out=$1
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }

mkdir -p "$out/image/bg" "$out/image/loading" "$out/Sound/BGM"

# Title background: a dusk gradient; the title screen's UI draws the game's name over it.
# (geq rather than a gradient generator: the same picture on every build)
ff -f lavfi -i "color=c=black:s=1920x1080:d=1" -frames:v 1 \
  -vf "format=rgb24,geq=r='27+(138-27)*Y/H':g='36+(79-36)*Y/H':b='64+(125-64)*Y/H'" \
  "$out/image/bg/title.png"

# Loading card: dark, with a quiet line of text.
ff -f lavfi -i "color=c=0x101018:s=1920x1080:d=1" -frames:v 1 \
  -vf "drawtext=fontfile=$font:text='Loading…':fontsize=48:fontcolor=white@0.8:x=w-text_w-96:y=h-text_h-80" \
  "$out/image/loading/card.png"

# Title music: a soft chord of three tones, looped by the player.
ff -f lavfi -i "sine=frequency=220:duration=8" -f lavfi -i "sine=frequency=277.18:duration=8" \
  -f lavfi -i "sine=frequency=329.63:duration=8" \
  -filter_complex "[0][1][2]amix=inputs=3,volume=0.5,afade=t=in:d=1,afade=t=out:st=7:d=1" \
  -c:a libvorbis -q:a 3 "$out/Sound/BGM/title.ogg"
