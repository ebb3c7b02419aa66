#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    libsdl2-dev libepoxy-dev libglm-dev libstb-dev libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core
)
if [ "${1:-}" = "--test" ]; then
    packages+=(xvfb xauth libgl1-mesa-dri clang-19 libclang-rt-19-dev python3 chromium chromium-driver)
fi
if [ "${1:-}" = "--apk" ]; then
    packages+=(aapt zipalign apksigner default-jre-headless)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
