#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz (with the libraries they link, nothing else; the
# tests are gcc's) and runs each fuzz target for a bounded time, starting from its seed corpus
# fuzz/corpus/<target>/; inputs it finds go to build/fuzz/corpus/<target>/, a crashing input to
# build/fuzz/crashes/<target>/ (and the run fails). Run for every target, it then checks that each
# other source of the program compiles with clang (scripts/clang-check.sh): parsed, not built.
# Usage: scripts/fuzz.sh [seconds per target, default 10] [target ...]; naming targets builds only them.
# FUZZ_JOBS: targets run at once (default 3); BUILD_JOBS: compile jobs (default: all cores).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
check_rest=0
if [ ${#targets[@]} -eq 0 ]; then
  targets=(cp932 ini lzh jet version_file text_file price_list unifmt report_template)
  check_rest=1
fi
jobs=${FUZZ_JOBS:-3}

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
# In batches, as the CI's gcc build (a unity build, see CMakeLists.txt).
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=None -DVALMORA_FUZZ=ON -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/fuzz -j "${BUILD_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
if [ $check_rest -eq 1 ]; then scripts/clang-check.sh build/fuzz; fi

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
run() {
  local target=$1 corpus=build/fuzz/corpus/$1 crashes=build/fuzz/crashes/$1/ max_len=65536
  # Templates nest deeper than a small input can reach.
  [ "$target" = report_template ] && max_len=262144
  mkdir -p "$corpus" "$crashes"
  if build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=$max_len \
      -print_final_stats=1 -artifact_prefix="$crashes" "$corpus" "fuzz/corpus/$target" \
      >"build/fuzz/$target.log" 2>&1; then
    echo "fuzz_$target: $(grep -E '^#[0-9]+.*DONE' "build/fuzz/$target.log" | tail -1)"
  else
    echo "fuzz_$target FAILED; see build/fuzz/$target.log:" >&2
    grep -E "ERROR|SUMMARY|outside|absolute|Test unit written" "build/fuzz/$target.log" >&2 || tail -20 "build/fuzz/$target.log" >&2
    touch "build/fuzz/$target.failed"
  fi
}

rm -f build/fuzz/*.failed
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run "$target" &
done
wait
! ls build/fuzz/*.failed >/dev/null 2>&1
