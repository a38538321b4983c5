#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them, then
# builds the fuzz targets with clang, checks that the rest compiles with clang, and runs each fuzz
# target for a few seconds from its seed corpus. Line tables only (-g1): the sanitizers' reports
# keep their file and line, the build takes a third less time. The tree build/ci compiles in
# batches (a unity build, see CMakeLists.txt): fast from nothing, slow to rebuild after a change,
# so it is a tree of its own, apart from the one you develop in. Each target is one batch, so the
# build is also the check that no two files of a target clash in a batch of any size: a clash
# fails it, the compiler naming both files. The tests' sources are then each checked on their own
# (the program's own sources compile on their own in ./run.sh's build).
set -eu
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVALMORA_TESTS=ON -DVALMORA_SANITIZE=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0
cmake --build build/ci
scripts/check-apart.sh build/ci tests
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/ci --output-on-failure -j "$(nproc)" "$@"
FUZZ_JOBS="$(nproc)" scripts/fuzz.sh 5
