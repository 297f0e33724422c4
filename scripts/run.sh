#!/usr/bin/env bash
# Installs what is missing, builds the calculator and starts it in a working
# folder that holds copies of the example house, pipe catalogue and pump
# catalogue, so that reports land there and not in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target heating

work="${HEATING_WORK_DIR:-$HOME/heating-work}"
mkdir -p "$work"
for f in examples/*; do
    [ -e "$work/$(basename "$f")" ] || cp "$f" "$work/"
done
cd "$work"
echo "Working folder: $work"
exec "$OLDPWD/build/ui/heating"
