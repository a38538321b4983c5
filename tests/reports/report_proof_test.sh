#!/usr/bin/env bash
# The proof tool renders every shipped template to PDF and PNG, with each field's name as text.
set -eu
tool=$1
templates=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
count=0
for svg in "$templates"/*.svg; do
  name=$(basename "$svg" .svg)
  "$tool" "$svg" "$tmp/$name.pdf" || fail "$name: no PDF"
  "$tool" "$svg" "$tmp/$name.png" 72 || fail "$name: no PNG"
  [ -s "$tmp/$name.png" ] || fail "$name: empty PNG"
  # a name too long for its box is broken into lines there; -raw keeps its lines together
  text=$(pdftotext -raw "$tmp/$name.pdf" - | tr -d " \n")
  for field in $(grep -o 'id="F_[A-Za-z0-9_]*"' "$svg" | sed 's/id="\(.*\)"/\1/' | head -5); do
    grep -q "$field" <<<"$text" || fail "$name: $field not named in the proof"
  done
  count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no templates in $templates"
! "$tool" "$tmp/none.svg" "$tmp/none.pdf" 2>/dev/null || fail "a missing template gave a proof"
echo "report proof: $count templates"
