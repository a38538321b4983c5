#!/usr/bin/env bash
# Installs the program folder staged by a build into the user's data folder and prints its path.
#   scripts/install.sh BUILD_DIR [OLD_PROGRAM_FOLDER]
# The program's own files (executable, Kihon/) are replaced, and the report templates of CorV8/
# the user did not change; a changed one is kept with the new one beside it as <name>.svg.new,
# and the install names it. The user's files there (Dat/, TsSystem.ini and the other settings
# files) are never touched. A first install takes the
# user's files over, without overwriting, from OLD_PROGRAM_FOLDER (where earlier versions ran).
set -eu
build=$1
old=${2:-}
dest="${XDG_DATA_HOME:-$HOME/.local/share}/Valmora_V7"
mkdir -p "$dest"
if [ -n "$old" ] && [ -f "$old/TsSystem.ini" ] && [ ! -e "$dest/TsSystem.ini" ]; then
  for entry in "$old"/* "$old"/.[!.]*; do
    [ -e "$entry" ] || continue
    case "$(basename "$entry")" in
      Valmora_V7|Kihon|CorV8) ;;
      *) cp -a -n "$entry" "$dest/" ;;
    esac
  done
  echo "The data of $old was copied to $dest; the old folder is no longer used." >&2
fi
cmake --install "$build" --prefix "$dest" >/dev/null
echo "$dest"
