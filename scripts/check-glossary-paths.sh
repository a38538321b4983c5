#!/usr/bin/env bash
# Fails when docs/GLOSSARY.md cites a repository path that does not exist. A path is a
# back-quoted text that starts with a top folder of the repository (src/, data/, tests/ …);
# "<…>" in it stands for any name (data/columns/<table>.tsv). Usage:
# check-glossary-paths.sh [ROOT], ROOT the repository (default: this script's).
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
glossary="$root/docs/GLOSSARY.md"
[ -f "$glossary" ] || { echo "no glossary at $glossary" >&2; exit 2; }
shopt -s nullglob
checked=0
missing=()
while IFS= read -r path; do
  checked=$((checked + 1))
  pattern=$(sed -E 's/<[^>]*>/*/g' <<< "$path")
  found=0
  for match in "$root"/$pattern; do [ -e "$match" ] && found=1; done
  [ $found -eq 1 ] || missing+=("$path")
done < <(grep -oE '`(app|bench|data|docs|fuzz|scripts|src|tests|tools)/[^` ]*`' "$glossary" | tr -d '`' | sort -u)
[ $checked -gt 0 ] || { echo "no paths cited in $glossary" >&2; exit 2; }
if [ ${#missing[@]} -gt 0 ]; then
  echo "paths cited in docs/GLOSSARY.md that do not exist:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "all $checked paths cited in docs/GLOSSARY.md exist"
