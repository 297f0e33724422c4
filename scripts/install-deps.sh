#!/usr/bin/env bash
# Installs the Debian packages the project needs (as root, or through sudo).
set -euo pipefail

packages=(g++ cmake make googletest libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev locales)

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

# A Russian locale (decimal comma) lets the tests check that no number text
# depends on the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || echo "note: ru_RU.UTF-8 locale not generated"
fi
