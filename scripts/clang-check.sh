#!/usr/bin/env bash
# Checks that every source of a clang build tree that is not built there yet compiles with clang:
# each compile command is run with -fsyntax-only (parsed and checked, no code made), so that the
# clang build need not build what nothing of it runs. Generated sources (moc, resources) are
# left out; the batches of a unity build are checked. Usage: scripts/clang-check.sh BUILD_DIR;
# BUILD_JOBS: checks at once (default: all cores).
set -eu
build=$(cd "$1" && pwd)
commands=$(mktemp)
trap 'rm -f "$commands"' EXIT
# The compile commands of every target, those whose object exists and those of generated files dropped.
ninja -C "$build" -t commands all | grep -E ' -c [^ ]+\.(cpp|cxx)$' | while IFS= read -r line; do
  object=$(sed -E 's/.* -o ([^ ]+) .*/\1/' <<< "$line")
  source=${line##* }
  [ -e "$build/$object" ] && continue
  case $source in "$build"/*/Unity/*) ;; "$build"/*) continue ;; esac
  printf '%s\n' "$line"
done > "$commands"
# A target's precompiled header (one that no fuzz target shares) is built first.
grep -oE -- '-include-pch -Xclang [^ ]+' "$commands" | sort -u | while read -r _ _ pch; do
  [ -e "$pch" ] || ninja -C "$build" "${pch#"$build"/}" >/dev/null
done
echo "clang: checking $(wc -l < "$commands") sources"
check() {
  cd "$1" && eval "$(sed -E 's/ -o [^ ]+ -c / -fsyntax-only /; s/ -MD -MT [^ ]+ -MF [^ ]+//' <<< "$2")"
}
export -f check
tr '\n' '\0' < "$commands" | xargs -0 -n 1 -P "${BUILD_JOBS:-$(nproc)}" bash -c 'check "$0" "$1"' "$build"
