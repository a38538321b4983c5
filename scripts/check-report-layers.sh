#!/usr/bin/env bash
# Fails when an include inside src/reports runs against its layers: the page kit (kit) below the
# pages and sheets (pages, sheets, kijun, which do not include one another), below the runs
# (runs), below the screens (screens). A folder includes its own files and those of lower
# layers; only runs and screens include the program's screens. Prints the folder pairs found.
# Usage: check-report-layers.sh [ROOT], ROOT the source tree (default: this script's repository).
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
dir="$root/src/reports"
[ -d "$dir" ] || { echo "no $dir" >&2; exit 2; }
rank() {
  case $1 in
    kit) echo 0 ;;
    pages | sheets | kijun) echo 1 ;;
    runs) echo 2 ;;
    screens) echo 3 ;;
    *) echo 9 ;;
  esac
}
status=0
pairs=$(
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"(reports|screens)/' "$dir" --include='*.h' --include='*.cpp' |
    sed -E 's#^'"$dir"'/([^/]+)/[^:]*:[0-9]+:[^"]*"([^/]+)/(([^/]+)/)?.*#\1 \2 \4#' | sort -u)
while read -r from lib to; do
  [ -n "$from" ] || continue
  if [ "$lib" = screens ]; then
    if [ "$(rank "$from")" -lt 2 ]; then
      echo "$from includes a program screen"
      status=1
    fi
    continue
  fi
  [ "$from" = "$to" ] && continue
  if [ "$(rank "$from")" -eq 9 ] || [ "$(rank "$to")" -eq 9 ] || [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
    echo "$from includes $to"
    status=1
  fi
done <<< "$pairs"
if [ $status -ne 0 ]; then
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"(reports|screens)/' "$dir" --include='*.h' --include='*.cpp' | sed "s#$root/##" >&2
  exit 1
fi
echo "report layers hold:"
awk '$2 == "reports" && $1 != $3 { print "  " $1 " -> " $3 }' <<< "$pairs" | sort -u
