#!/usr/bin/env bash
# A teacher's first hour in a home that scripts/run.sh makes: run.sh
# refuses a HOME that is empty or not set before it builds anything; a new
# home prepared as run.sh prepares it (prepare-home.sh, then the program
# with PELDIR and PELMORIN_DATA naming the build's data) gets the school
# year directory, PHRASES\ with the 16 starter phrase lists, RECORDS\ as
# the word-processor directory and PELHOST.INI, and the first record goes
# from the title screen to its record file without a "Sorry!" dialog. The
# second start finds the class list and the record as they were left,
# gives help on F1, and writes the record as Rich Text into ~/Documents,
# typed in the word-processor directory form as the file manager shows
# it; the settings chosen are kept.
#   bash first_hour.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
. "$(dirname "$0")/support/first_record.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)

for case in "not set:env -u HOME" "empty:env HOME="; do
  words=${case%%:*}
  out=$(${case#*:} PELMORIN_HOME= bash "$top/scripts/run.sh" 2>&1)
  status=$?
  [ "$status" -eq 2 ] || fail "run.sh with HOME $words ended with $status: $out"
  echo "$out" | grep -qF "HOME is $words" || fail "run.sh with HOME $words said: $out"
  echo "$out" | grep -qF "Building" && fail "run.sh with HOME $words started building"
done

teacher="$WORK/teacher"
home="$teacher/pelmorin"
mkdir -p "$teacher"
bash "$top/scripts/prepare-home.sh" "$build" "$home" || fail "prepare-home.sh failed"
tm new-session -d -s run -x 80 -y 25 \
  "cd '$WORK' && env -u PELMORIN_LPT1 -u PELMORIN_DRIVE_C HOME='$teacher' PELDIR='$home' PELMORIN_DATA='$build/share' TERM=xterm-256color '$program'; echo \"exit status \$?\"; sleep 30"
first_record "$home/RECORDS"

year=$(school_year)
[ -d "$home/-$year" ] || fail "no school year directory -$year"
for area in $(seq 16); do
  cmp -s "$build/share/PHRASES/PHRASE$area.DAT" "$home/PHRASES/PHRASE$area.DAT" ||
    fail "PHRASE$area.DAT is not the starter list"
done
grep -q $'^WordProcessorDirectory=C:\\\\PELMORIN\\\\RECORDS\\\\\r$' "$home/PELM_V22.INI" ||
  fail "the word-processor directory is not RECORDS: $(grep WordProcessorDirectory "$home/PELM_V22.INI")"
grep -q '^\[Printers\]' "$home/PELHOST.INI" || fail "no PELHOST.INI"
grep -q "^C=$teacher\$" "$home/PELHOST.INI" || fail "PELHOST.INI does not map C: to the home directory"
cmp -s "$build/share/PELMORIN.INF" "$home/PELMORIN.INF" || fail "the new home did not get the reference data"

# The second start: the class list and the record are where they were,
# F1 gives the main menu's help, and the record files go as Rich Text
# with the extension RTF into ~/Documents, typed as the file manager
# shows it; the settings chosen are there for the next run.
mkdir -p "$teacher/Documents"
tm kill-session -t run
tm new-session -d -s run -x 80 -y 25 \
  "cd '$WORK' && env -u PELMORIN_LPT1 -u PELMORIN_DRIVE_C HOME='$teacher' PELDIR='$home' TERM=xterm-256color '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press F1
expect_screen "This is the MAIN MENU"
press Escape
expect_screen "7 - Finish Program"
press C-w
expect_screen "Type the correct word processor files path below:"
press Home C-End
type_text "~/Documents"
press Enter
expect_screen "7 - Finish Program"
press C-f
expect_screen "(D/W/R)"
press r
expect_screen "7 - Finish Program"
press C-e
expect_screen "extension for your record files: REC"
press BSpace BSpace BSpace
type_text "rtf"
press Enter
expect_screen "7 - Finish Program"
press 5
expect_screen " 1 - Tom Smith"
press Enter
expect_screen "1 phrase"
press Escape
expect_screen "to a word processor file? (Y/N)"
press y
expect_screen "Writing C:\\DOCUMENT\\SMITH1.RTF in Rich Text"
expect_screen "choose the name of the child"
no_sorry "writing the Rich Text file"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
head -c 6 "$teacher/Documents/SMITH1.RTF" | grep -qF '{\rtf1' || fail "SMITH1.RTF is not Rich Text"
grep -q "Tom is beginning to take turns" "$teacher/Documents/SMITH1.RTF" || fail "SMITH1.RTF does not hold the entry"
for line in 'WordProcessorDirectory=C:\DOCUMENT\' "RecordOutputFormat=Rich Text" "RecordFileExtension=RTF"; do
  grep -qxF "$line"$'\r' "$home/PELM_V22.INI" || fail "the settings file does not keep $line"
done
echo "PASS"
