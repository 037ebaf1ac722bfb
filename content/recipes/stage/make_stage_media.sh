#!/usr/bin/env bash
# Makes the demo stage's media from Debian's tools alone (python3-cairo, ffmpeg; nothing
# downloaded):
#   make_stage_media.sh PICTURES_DIR GAME_DIR
# PICTURES_DIR/bg/stage and PICTURES_DIR/cg get the pictures the resource database packs
# (the opaque backgrounds, title pictures and CGs as JPEG, which keeps them small and decodes
# fast; the rest PNG); GAME_DIR gets the image assets, the CG gallery
# previews (image/CG/prev/prev_<CG name>) and the opening movie Video/op_festival.mp4 with
# its music.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pictures=$1
game=$2
python=/usr/bin/python3
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }

rm -rf "$pictures/bg/stage" "$pictures/cg"
"$python" -B "$here/stage_pictures.py" "$pictures" "$game"

# Gallery previews of the CGs, a quarter of their size: the size a gallery cell shows them at.
mkdir -p "$game/image/CG/prev"
for jpg in "$pictures"/cg/*.jpg; do
  name=$(basename "$jpg" .jpg)
  ff -i "$jpg" -vf scale=480:270 -q:v 4 "$game/image/CG/prev/prev_$name.jpg"
done

# The opening movie: 6 s of 1280 x 720 at 30 frames a second, H.264, with a soft rising chord
# (three tones fading in, a fourth joining as the title appears).
mkdir -p "$game/Video"
"$python" -B "$here/opening_movie.py" |
  ff -f rawvideo -pix_fmt bgra -s 1280x720 -r 30 -i - \
    -f lavfi -i "sine=frequency=261.63:duration=6" -f lavfi -i "sine=frequency=329.63:duration=6" \
    -f lavfi -i "sine=frequency=392.00:duration=6" -f lavfi -i "sine=frequency=523.25:duration=6" \
    -filter_complex "[4]adelay=2000|2000,volume=0.7[hi];[1][2][3][hi]amix=inputs=4:duration=first,volume=0.6,afade=t=in:d=1.2,afade=t=out:st=5.2:d=0.8[a]" \
    -map 0:v -map "[a]" -c:v libx264 -preset medium -crf 24 -pix_fmt yuv420p -g 30 \
    -c:a aac -b:a 96k -movflags +faststart "$game/Video/op_festival.mp4"
