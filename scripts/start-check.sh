#!/usr/bin/env bash
# Runs the README's first command as a new user does: ./run.sh in a fresh HOME (so a fresh data
# folder and no settings), on a virtual display. Passes when the installed program shows its first
# window (設定) and its program folder holds every file the build staged and every shipped
# template. Fails naming what broke: the sources that did not compile, the install step, the files
# the install left out, or the start. Usage: scripts/start-check.sh [seconds to wait for the
# window once the program starts, default 120]
set -u
cd "$(dirname "$0")/.."
wait_window=${1:-120}
scripts/deps.sh xvfb x11-utils || exit 1
mkdir -p build
log=build/start-check.log
home=$(mktemp -d)
display_file=$home/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
run=""
cleanup() {
  [ -n "$run" ] && kill "$run" 2>/dev/null && wait "$run" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
for _ in $(seq 1 50); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "start check: the virtual display did not start" >&2; exit 1; }
display=:$(head -1 "$display_file")
mkdir -p "$home/home"

fail() { echo "start check FAILED: $*" >&2; exit 1; }
: > "$log" # an earlier run's log must not count as this run's install
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u QT_QPA_PLATFORM HOME="$home/home" \
  DISPLAY="$display" ./run.sh > >(tee "$log") 2>&1 &
run=$!
started=""
while :; do
  if ! kill -0 "$run" 2>/dev/null; then
    wait "$run"; code=$?; run=""; sleep 1 # tee ends after the run
    failed=$(sed -n 's/^FAILED: .*\.dir\/\(.*\)\.o *$/\1/p' "$log")
    if [ -n "$failed" ]; then
      grep -m 20 'error:' "$log" >&2
      fail "the build failed; these sources did not compile:"$'\n'"$failed"
    fi
    grep -q 'is installed in' "$log" || fail "./run.sh ended (exit code $code) before the program was installed; see $log"
    fail "the program ended (exit code $code) before it showed 設定; see $log"
  fi
  if [ -z "$started" ] && grep -q 'is installed in' "$log"; then started=$SECONDS; fi
  if [ -n "$started" ]; then
    xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"設定": (' && { shown=$((SECONDS - started)); break; }
    if [ $((SECONDS - started)) -gt "$wait_window" ]; then
      shown=$(xwininfo -display "$display" -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* \("[^"]*"\).*/\1/p' | tr '\n' ' ')
      fail "the program did not show 設定 within $wait_window s (windows: ${shown:-none})"
    fi
  fi
  sleep 1
done

# What the build staged and what it ships are all in the installed program folder.
program=$home/home/.local/share/Valmora_V7
missing=()
while IFS= read -r -d '' file; do
  relative=${file#build/release/Valmora_V7/}
  cmp -s "$file" "$program/$relative" || missing+=("$relative")
done < <(find build/release/Valmora_V7 -type f -print0)
for template in data/reports/*.svg; do
  cmp -s "$template" "$program/CorV8/${template##*/}" || missing+=("CorV8/${template##*/}")
done
if [ ${#missing[@]} -gt 0 ]; then
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  fail "the install left out or changed ${#missing[@]} files: ${missing[*]:0:20}"
fi
echo "start check: the installed program showed 設定 $shown s after its start"
