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
    packages+=(xvfb xauth libgl1-mesa-dri clang-19 libclang-rt-19-dev python3 chromium chromium-driver valgrind)
fi
if [ "${1:-}" = "--apk" ]; then
    packages+=(aapt zipalign apksigner default-jre-headless)
fi
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--web" ]; then
    # The web build compiles SDL2 from Debian's source package and GoogleTest from its sources.
    packages+=(emscripten nodejs googletest dpkg-dev)
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

# Source packages come from the mirror the machine already uses: its deb entries, as deb-src.
need_update=""
src_list=/etc/apt/sources.list.d/fishbone-deb-src.sources
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--web" ]; then
    if [ ! -e "$src_list" ] && [ -e /etc/apt/sources.list.d/debian.sources ] &&
        ! grep -Eqs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources; then
        sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$src_list" >/dev/null
        need_update=1
    fi
    if [ ! -e "$src_list" ] && [ -e /etc/apt/sources.list ] && ! grep -Eqs '^deb-src ' /etc/apt/sources.list &&
        grep -Eqs '^deb ' /etc/apt/sources.list; then
        grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' |
            $sudo tee /etc/apt/sources.list.d/fishbone-deb-src.list >/dev/null
        src_list=/etc/apt/sources.list.d/fishbone-deb-src.list
        need_update=1
    fi
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    [ -n "$need_update" ] && $sudo apt-get update
    exit 0
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
