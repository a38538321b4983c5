#!/usr/bin/env bash
# Installing the program twice into a user's data folder: the program's files are replaced, the
# user's files (cards, settings) stay as they were; a first install takes over the data of the
# folder where earlier versions ran.
set -eu
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The data folder named by another system in Shift_JIS (データ): the install goes by bytes.
export XDG_DATA_HOME=$tmp/$(printf '\x83\x66\x81\x5b\x83\x5e')
fail() { echo "FAIL: $*" >&2; exit 1; }
same() { cmp -s "$1" "$2" || fail "$3"; }

old=$tmp/old
mkdir -p "$old/Dat/card" "$old/Kihon"
echo "old program" > "$old/Valmora_V7"
printf '[System]\r\nDataPath=Dat\r\n' > "$old/TsSystem.ini"
echo "card" > "$old/Dat/card/Terrion.MDB"

dest=$("$root/scripts/install.sh" "$build" "$old" 2>/dev/null)
[ "$dest" = "$XDG_DATA_HOME/Valmora_V7" ] || fail "installed into $dest"
same "$dest/Valmora_V7" "$build/Valmora_V7/Valmora_V7" "the program was not installed"
[ -d "$dest/Kihon" ] && [ -d "$dest/CorV8" ] || fail "the program's folders are missing"
for template in "$root"/data/reports/*.svg; do
  same "$dest/CorV8/$(basename "$template")" "$template" "the report template $(basename "$template") was not installed"
done
same "$dest/TsSystem.ini" "$old/TsSystem.ini" "the settings were not taken over"
same "$dest/Dat/card/Terrion.MDB" "$old/Dat/card/Terrion.MDB" "the cards were not taken over"

# The user works; an older program file is in place; the old folder changes afterwards.
echo "changed" > "$dest/TsSystem.ini"
mkdir -p "$dest/Dat/new"
echo "new card" > "$dest/Dat/new/Terrion.MDB"
echo "[History]" > "$dest/History.ini"
echo "older program" > "$dest/Valmora_V7"
echo "not again" > "$old/Dat/card/Terrion.MDB"

"$root/scripts/install.sh" "$build" "$old" > /dev/null 2>&1
same "$dest/Valmora_V7" "$build/Valmora_V7/Valmora_V7" "the program was not replaced"
[ "$(cat "$dest/TsSystem.ini")" = "changed" ] || fail "the settings were overwritten"
[ "$(cat "$dest/Dat/new/Terrion.MDB")" = "new card" ] || fail "a new card was lost"
[ "$(cat "$dest/Dat/card/Terrion.MDB")" = "card" ] || fail "a card was overwritten"
[ -f "$dest/History.ini" ] || fail "a settings file was lost"

# Report templates: one the user changed is kept with the shipped one beside it as .svg.new, one
# still as an older version shipped it is replaced, and the install names what it kept.
templates=("$root"/data/reports/*.svg)
mine=$(basename "${templates[0]}") older=$(basename "${templates[1]}")
echo "<svg>mine</svg>" > "$dest/CorV8/$mine"
echo "<svg>shipped before</svg>" > "$dest/CorV8/$older"
sum=$(sha256sum < "$dest/CorV8/$older" | cut -d' ' -f1)
[ -f "$dest/CorV8.sha256" ] || fail "no record of the shipped templates"
sed -i "s/^[0-9a-f]*  $older\$/$sum  $older/" "$dest/CorV8.sha256"
said=$("$root/scripts/install.sh" "$build" 2>&1 >/dev/null)
[ "$(cat "$dest/CorV8/$mine")" = "<svg>mine</svg>" ] || fail "a template the user changed was overwritten"
same "$dest/CorV8/$mine.new" "${templates[0]}" "the shipped template is not beside the changed one"
same "$dest/CorV8/$older" "${templates[1]}" "an older shipped template was not replaced"
[ ! -e "$dest/CorV8/$older.new" ] || fail "an unchanged template got a .new"
[ "$(cat "$dest/CorV8.kept")" = "$mine" ] || fail "the next start is not told of the kept template"
case "$said" in *"$mine"*) ;; *) fail "the install does not name the kept template: $said" ;; esac
for template in "${templates[@]:1}"; do
  same "$dest/CorV8/$(basename "$template")" "$template" "the report template $(basename "$template") was not installed"
done

# Taking the shipped one clears the .new and the notice.
mv "$dest/CorV8/$mine.new" "$dest/CorV8/$mine"
said=$("$root/scripts/install.sh" "$build" 2>&1 >/dev/null)
[ -z "$said" ] || fail "an install with nothing kept says: $said"
[ ! -e "$dest/CorV8/$mine.new" ] && [ ! -e "$dest/CorV8.kept" ] || fail "a .new or the notice stays"
echo "install keeps user data: ok"
