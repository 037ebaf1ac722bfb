#!/usr/bin/env bash
# Installs every Debian package Koma needs to build, test and run. Non-interactive and
# idempotent: it asks apt only when something is missing, and uses sudo when not root.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config git
  # window, input, images, audio, text
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  # offscreen drawing for headless runs (OpenGL on the CPU)
  libegl1 libgl1 libgl1-mesa-dri libegl-mesa0
  # databases
  libsqlcipher-dev sqlcipher libssl-dev
  # movies, screenshots, images
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libturbojpeg0-dev libpng-dev
  # data formats, text layout, command line
  libpugixml-dev nlohmann-json3-dev libunibreak-dev libcli11-dev
  # checks (strace for scripts/check-confinement.sh)
  libgtest-dev libgmock-dev libbenchmark-dev strace
  # media recipes of the demo game, and a virtual display
  ffmpeg sox espeak-ng xvfb xauth
  # the demo characters' pictures (vector shapes drawn with cairo)
  python3-cairo
  # the in-app web view's helper program (koma-webview-host), and the system's browser opener
  # the policy page's links leave by
  libwebkit2gtk-4.1-dev xdg-utils
  # self-voicing: the speech synthesiser's library and its voices
  libespeak-ng-dev
  # fonts with Chinese and Japanese glyphs: the toolkit's test fonts, the demo's UI fonts (Noto
  # Sans CJK faces taken out of their collections with fonttools, Smiley Sans for titles)
  fonts-wqy-microhei fonts-dejavu-core fonts-noto-cjk fonts-smiley-sans python3-fonttools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
