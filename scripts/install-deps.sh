#!/usr/bin/env bash
# Installs the Debian packages the project needs (as root, or through sudo).
set -euo pipefail

packages=(g++ cmake make googletest libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
