#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quillmark need.
# Packages already present are left alone; apt is only asked when something is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build clang g++ clang-format libclang-rt-14-dev pkg-config
  # test and benchmark libraries
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the desktop program and its platform layer
  qt6-base-dev libx11-dev libxtst-dev libxi-dev libxkbcommon-dev
  libzip-dev libhunspell-dev hunspell-en-us
  # end-to-end tests on a virtual X server
  xvfb xauth xdotool xterm xclip openbox x11-utils
  # the product's archives for the installer, and the unpacker its benchmark compares with
  zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
