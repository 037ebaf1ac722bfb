#!/usr/bin/env bash
# Speaks the demo story's voiced lines with espeak-ng:
#   voices.sh GAME_DIR STORY_FILE...
# Every cut whose `*` line names l2dvoice=NAME gets Sound/Voice/NAME.ogg, spoken from the
# cut's English text (`text:` or `en:`, with its `|` continuation lines). The speaker is the
# voice name's prefix: mori speaks lower and slower than ruri, each with her own voice.
set -euo pipefail
out=$1; shift
mkdir -p "$out/Sound/Voice"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# voice_options SPEAKER : espeak-ng's voice, pitch and speed for one character.
voice_options() {
  case $1 in
    mori) echo "-v en-gb+f2 -p 45 -s 150" ;;
    ruri) echo "-v en-us+f4 -p 75 -s 175" ;;
    *)    echo "-v en -p 50 -s 160" ;;
  esac
}

# Lines of "VOICE<TAB>TEXT", one per voiced cut, in story order.
awk '
  function flush() { if (voice != "" && text != "") print voice "\t" text; voice = ""; text = "" }
  /^\*/ { flush(); if (match($0, /l2dvoice=[^ ]+/)) voice = substr($0, RSTART + 9, RLENGTH - 9); taking = 0; next }
  /^(text|en):/ { sub(/^(text|en):[ ]*/, ""); n = split($0, cells, /[ ]*\|[ ]*/)
                  text = (n == 4 ? cells[3] : $0); taking = 1; next }
  /^[ ]+\|/ { if (taking) { sub(/^[ ]+\|[ ]*/, ""); text = text " " $0 } ; next }
  { taking = 0 }
  END { flush() }
' "$@" > "$work/lines.tsv"

count=0
while IFS=$'\t' read -r voice text; do
  speaker=${voice%%_*}
  # shellcheck disable=SC2046  # the options are meant to split into words
  espeak-ng $(voice_options "$speaker") -w "$work/$voice.wav" -- "$text"
  ffmpeg -nostdin -loglevel error -y -i "$work/$voice.wav" -c:a libvorbis -q:a 3 "$out/Sound/Voice/$voice.ogg"
  count=$((count + 1))
done < "$work/lines.tsv"
echo "voices.sh: $count voiced lines written to $out/Sound/Voice"
