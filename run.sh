#!/usr/bin/env bash
# Builds the program (Release), stages its program folder and starts it.
set -eu
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release
exec build/release/Valmora_V7/Valmora_V7 "$@"
