#!/usr/bin/env bash
# Makes the house video the local rewarded-video client plays (game.ini: [game] ads = local),
# from Debian's ffmpeg alone:
#   house_ad.sh OUT_FILE.mp4
# Four seconds at 1280x720: a slow colour sweep with the game's thanks and a countdown, over a
# soft two-tone chime. H.264 and AAC in MP4, as the engine's video player reads them.
set -euo pipefail
out=$1
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
seconds=4
mkdir -p "$(dirname "$out")"
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "color=c=black:s=1280x720:r=30:d=$seconds" \
  -f lavfi -i "sine=frequency=523.25:duration=$seconds:sample_rate=48000" \
  -f lavfi -i "sine=frequency=659.25:duration=$seconds:sample_rate=48000" \
  -filter_complex "[0]format=rgb24,geq=r='40+30*sin(2*PI*(X/W+T/$seconds))':g='60+40*Y/H':b='110+50*cos(2*PI*T/$seconds)',\
drawtext=fontfile=$font:text='Koma — thanks for watching':fontsize=64:fontcolor=white:x=(w-text_w)/2:y=h*0.40,\
drawtext=fontfile=$font:text='%{eif\:ceil($seconds-t)\:d}':fontsize=40:fontcolor=white@0.7:x=w-text_w-48:y=40,\
format=yuv420p[v];\
[1][2]amix=inputs=2,volume=0.4,afade=t=in:d=0.3,afade=t=out:st=$((seconds - 1)):d=1[a]" \
  -map "[v]" -map "[a]" -c:v libx264 -preset veryfast -crf 28 -c:a aac -b:a 96k -movflags +faststart "$out"
