#!/usr/bin/env bash
# A teacher leaves a pupil's record through a real terminal and sends it to
# a word processor file: main menu item 5, the pupil, Escape from the area
# list, Y to the question; the writing message shows, and the Rich Text
# file in the word-processor directory is the record as the writer lays it
# out. Sending it again asks before the old file is overwritten.
#   bash record_file.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK

export PELMORIN_DRIVE_C="$work/c"
home="$work/c/home"
year=$(school_year)
mkdir -p "$home/-$year" "$home/PHRASES" "$work/c/OUT"
cp "$build/share/PELMORIN.INF" "$build/share/PELM_V22.HLP" "$home/"
PELDIR="$home" "$program" /W >/dev/null || fail "/W did not write the settings"
sed -i -e 's|^WordProcessorDirectory=.*|WordProcessorDirectory=C:\\OUT\\|' \
  -e 's|^RecordOutputFormat=.*|RecordOutputFormat=Rich Text|' -e 's|^RecordFileExtension=.*|RecordFileExtension=RTF|' \
  "$home/PELM_V22.INI"
printf '2,190,"Year 3"\r\n1,"Bell","Jo","F","120318"\r\n' >"$home/-$year/CLIST.DAT"
printf '"$+2 reads \360Matilda\360 well..."\r\n' >"$home/PHRASES/PHRASE2.DAT"
{
  for area in $(seq 1 16); do
    if [ "$area" = 2 ]; then printf '1,"A        "\r\n'; else printf '0,""\r\n'; fi
  done
  printf '"",""\r\n"BELL1"\r\n'
} >"$home/-$year/REC2_1.DAT"

start_program 25 "PELMORIN_DRIVE_C='$work/c'"
expect_screen "7 - Finish Program"
press 5
expect_screen "Jo Bell"
press Enter
expect_screen "Attendance Report"
press Escape
expect_screen "to a word processor file? (Y/N)"
press y
expect_screen "Writing C:\\OUT\\BELL1.RTF in Rich Text Format.  Please wait..."
file="$work/c/OUT/BELL1.RTF"
# The message is on the screen before the file is written: wait for it.
for i in $(seq 1 100); do [ -f "$file" ] && break; sleep 0.05; done
[ -f "$file" ] || fail "no $file"
head -c 32 "$file" | grep -qF '{\rtf1\ansi \deff0\deflang2057' || fail "not a Rich Text file"
grep -qF '\pard \keep\keepn {\b\fs24 Name:}{\fs24  Jo Bell\par }' "$file" || fail "no name line"
# The only area is the last one: its paragraph keeps its full stops.
grep -qF 'Jo reads \ldblquote Matilda\rdblquote  well...\par }' "$file" || fail "no entry paragraph: $(grep reads "$file")"
tail -c 9 "$file" | od -c | grep -q '}   }  \\r  \\n' || fail "the file does not end the document"
# After three seconds the class list is back.
expect_screen "choose the name of the child"

# Again: the old file is there, so the teacher is asked first.
press Enter
expect_screen "Attendance Report"
press Escape
expect_screen "to a word processor file? (Y/N)"
press y
expect_screen "already exists."
echo old >"$file"
press n
expect_screen "choose the name of the child"
[ "$(cat "$file")" = old ] || fail "the old file was replaced after N"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
echo "PASS"
