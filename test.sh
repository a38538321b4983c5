#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them, then
# builds everything with clang and runs each fuzz target for a few seconds from its seed corpus.
# Line tables only (-g1): the sanitizers' reports keep their file and line, the build takes a
# third less time.
set -eu
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVALMORA_TESTS=ON -DVALMORA_SANITIZE=ON
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
FUZZ_JOBS="$(nproc)" scripts/fuzz.sh 5
