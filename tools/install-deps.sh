#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need (run as root).
set -euo pipefail
packages=(build-essential cmake ninja-build ccache pkg-config git
          qt6-base-dev qt6-multimedia-dev libgl1-mesa-dev libjpeg-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils openbox mold
          fonts-dejavu-core fonts-urw-base35 gsfonts fonts-noto-mono fonts-droid-fallback
          libx11-dev)
# The fonts are named: the layout tests measure texts in them, and a font that comes or goes with
# some other package changes what fits.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
