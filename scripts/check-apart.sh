#!/usr/bin/env bash
# Checks that each source a unity build compiles in a batch also compiles on its own: every batch's
# compile command is run once per source the batch includes, with -fsyntax-only, so a source that
# leans on a header an earlier file of its batch brought in fails, named. Run on a built tree (its
# precompiled headers and generated files exist). Usage: scripts/check-apart.sh BUILD_DIR [PREFIX]
# checks the sources under PREFIX (a folder of the project, default all); BUILD_JOBS: checks at once.
set -eu
build=$(cd "$1" && pwd)
root=$(pwd)
prefix=${2:-}
commands=$(mktemp)
trap 'rm -f "$commands"' EXIT
ninja -C "$build" -t commands all | grep -E ' -c [^ ]+/Unity/unity_[^ ]+\.cxx$' | while IFS= read -r line; do
  batch=${line##* }
  sed -n 's/^#include "\(.*\)"$/\1/p' "$batch" | while IFS= read -r source; do
    case $source in "$root/$prefix"*) printf '%s\n' "${line% *} $source" ;; esac
  done
done > "$commands"
echo "checking $(wc -l < "$commands") sources on their own"
check() {
  cd "$1" && eval "$(sed -E 's/ -o [^ ]+ -c / -fsyntax-only /; s/ -MD -MT [^ ]+ -MF [^ ]+//' <<< "$2")" \
    || { echo "does not compile on its own: ${2##* }" >&2; return 1; }
}
export -f check
tr '\n' '\0' < "$commands" | xargs -0 -n 1 -P "${BUILD_JOBS:-$(nproc)}" bash -c 'check "$0" "$1"' "$build"
