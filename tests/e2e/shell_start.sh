#!/usr/bin/env bash
# A teacher's first run in a new, empty home directory, in a real terminal:
# past the title screen, D at START-UP PROBLEMS, C for the reference data
# that is not there yet, the main menu with today's date, 7 to finish;
# then "Ending." on the terminal and a settings file of the defaults with
# the 16 default record areas. And /W writing the default file without
# opening the screen, also into a directory given by /D.
#   bash shell_start.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK

home="$work/home"
mkdir -p "$home"
start_program
expect_screen "S T A R T - U P    P R O B L E M S"
expect_screen "(D/E)"
press d
# Without PELMORIN.INF in the home directory the program says so, once for
# the first names and once for the word lists.
for part in 1 2; do
  for i in $(seq 1 50); do
    screen=$(screen)
    if grep -qF "M A I N    M E N U" <<<"$screen"; then break 2; fi
    if grep -qF "PELMORIN.INF" <<<"$screen"; then press c; sleep 0.3; continue 2; fi
    sleep 0.1
  done
done
expect_screen "M A I N    M E N U"
expect_screen "is $(date +%d/%m/%Y)"
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
screen | grep -qx "Ending." || fail "no line Ending. on the terminal"

ini="$home/PELM_V22.INI"
[ -f "$ini" ] || fail "no PELM_V22.INI in the home directory"
head -n 1 "$ini" | grep -q $'^; PELMORIN version 2.2 Initialisation File\r$' || fail "first line of the file"
grep -q $'^RecordEntryRows=43\r$' "$ini" || fail "RecordEntryRows default"
grep -q $'^Area1=Speaking and Listening\r$' "$ini" || fail "first default area"
grep -q $'^Area16=General Comment\r$' "$ini" || fail "last default area"
grep -q $'^Area17=\r$' "$ini" || fail "empty slot 17"
[ "$(grep -c $'^Area[0-9]*=.\+\r$' "$ini")" = 16 ] || fail "16 areas expected"
[ "$(grep -c $'\r$' "$ini")" = "$(wc -l <"$ini")" ] || fail "every line ends with CR LF"

# /W: the default file, written without taking over the terminal.
other="$work/other"
mkdir -p "$other"
out=$(cd "$work" && PELDIR="$other" "$program" /W </dev/null 2>&1)
status=$?
[ "$status" = 0 ] || fail "/W exit status $status"
[ "$out" = $'\nDefault initialisation file successfully written.\n\nEnding.' ] || fail "/W said: $out"
cmp -s "$ini" "$other/PELM_V22.INI" || fail "/W wrote a different file from the defaults"
case "$out" in *$'\e'*) fail "/W wrote terminal control sequences" ;; esac

# /D with a directory of this system (slashes, blanks and capitals in it),
# in lower case like the other switches: the file lands there, not in the
# directory the program was started in.
third="$work/Third Home"
mkdir -p "$third"
out=$(cd "$other" && "$program" "/d$third" /w </dev/null 2>&1)
[ "$out" = $'\nDefault initialisation file successfully written.\n\nEnding.' ] || fail "/d<path> /w said: $out"
cmp -s "$ini" "$third/PELM_V22.INI" || fail "/d<path> /w did not write the defaults into $third"

echo "PASS"
