#!/usr/bin/env bash
# Makes the banner of the demo's privacy policy page (privacy/policy.jpg beside policy.html),
# from Debian's ffmpeg alone:
#   policy_picture.sh OUT_FILE.jpg
# A night-blue band warming into the amber of the UI towards its right end, 1600x200.
set -euo pipefail
out=$1
mkdir -p "$(dirname "$out")"
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "gradients=s=1600x200:n=3:c0=0x1b2644:c1=0x3a4a7a:c2=0xe8b36a:x0=0:y0=0:x1=1600:y1=200" \
  -frames:v 1 -q:v 3 "$out"
