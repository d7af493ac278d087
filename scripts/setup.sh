#!/usr/bin/env bash
# Installs the Debian packages that building and testing brumo need, when
# any is missing. Safe to run again; quick when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libgc-dev libgmp-dev libutf8proc-dev nlohmann-json3-dev
  clang libclang-rt-14-dev clang-format-14
  unicode-data tzdata
  lua5.4
  libre2-dev
  libssl-dev zlib1g-dev libzip-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev openssl
  libpng-dev libturbojpeg0-dev libgif-dev libtiff-dev libwebp-dev libstb-dev
  llvm-22-dev libzstd-dev clang-22 lld-22
  # lld's ELF linker as a library: build links programs inside brumo.
  liblld-22-dev
  unzip python3-pil
  libwebkit2gtk-4.1-dev libgtk-3-dev xvfb
  # The graphics runtime: GLFW for the window, OpenGL through Mesa (its
  # software renderer serves the window tests under Xvfb), FreeType and
  # DejaVu Sans Mono for the built-in font rasterised at build time.
  libglfw3-dev libgl1 libglx-mesa0 libgl1-mesa-dri libfreetype-dev fonts-dejavu-core
  # The GUI runtime: Dear ImGui (with its GLFW and OpenGL 3 back ends) for
  # the widgets, librsvg for SVG cursors and icons.
  libimgui-dev librsvg2-dev
  # Keys and mouse sent to the window tests' X server.
  xdotool
  # Sound in programs made by build: SDL2 audio output, libsndfile for
  # WAV and Ogg Vorbis, libmpg123 for MP3 (quiet, unlike through
  # libsndfile), libsamplerate for the output rate.
  libsdl2-dev libsndfile1-dev libmpg123-dev libsamplerate0-dev
  # The IDE page's browser tests drive Debian's Chromium; Playwright never
  # downloads a browser of its own.
  chromium
  # The IDE's status texts and the live-output viewer use emoji ("⏳", "⏹",
  # "📦"); without an emoji font the web view draws empty boxes.
  fonts-noto-color-emoji
)
# The IDE's page is bundled with esbuild from npm; Debian's Node.js and npm
# serve where the machine has no Node.js of its own.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
