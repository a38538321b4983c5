#!/usr/bin/env bash
# Builds the program (Release), installs its program folder outside the build tree
# ($XDG_DATA_HOME/Valmora_V7, by default ~/.local/share/Valmora_V7) and starts it there.
set -eu
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release
program=$(scripts/install.sh build/release build/release/Valmora_V7)
echo "Valmora_V7 is installed in $program; starting it."
exec "$program/Valmora_V7" "$@"
