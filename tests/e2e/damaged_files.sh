#!/usr/bin/env bash
# A CLIST.DAT in which two pupils share a record number and one has a
# negative number: once the class list has been opened and left, every
# pupil has a number of their own, so no two share a record file. And a
# CLIST.DAT with one number out of range: D in the corrupted-file dialog
# keeps its bytes as CLIST.BAD before the empty list replaces it. The
# temporary file a killed save left in the directory goes at its next save.
# A PELNAMES.DAT cut short is reported like any damaged data file, kept as
# PELNAMES.BAD, and not saved cut at Finish.
#   bash damaged_files.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
# The school year the program opens today.
year=$(school_year)
keep_server

new_home
mkdir -p "$home/-$year"
printf '%s\r\n' '3,190,"Year 3"' '1,"Ames","Ann","F",""' '2,"Brown","Bob","M",""' \
  '2,"Cole","Cat","F",""' '-4,"Dean","Dan","M",""' > "$home/-$year/CLIST.DAT"
# What a save killed half way leaves behind, and one that may be in use.
echo partial > "$home/-$year/.pelmorin-4711.tmp"
touch -d '-10 minutes' "$home/-$year/.pelmorin-4711.tmp"
echo partial > "$home/-$year/.pelmorin-4712.tmp"

tm new-session -d -s run -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press 2
expect_screen "Dan Dean"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
want=$(printf '%s\r\n' '5,190,"Year 3"' '1,"Ames","Ann","F",""' '2,"Brown","Bob","M",""' \
  '3,"Cole","Cat","F",""' '4,"Dean","Dan","M",""')
[ "$(cat "$home/-$year/CLIST.DAT")" = "$want" ] || fail "CLIST.DAT after leaving the list: $(cat -A "$home/-$year/CLIST.DAT")"
[ -e "$home/-$year/.pelmorin-4711.tmp" ] && fail "the temporary file of a killed save is still there"
[ -e "$home/-$year/.pelmorin-4712.tmp" ] || fail "a temporary file that may be in use was removed"

printf '%s\r\n' '3,190,"Year 3"' '1,"Ames","Ann","F",""' '99999,"Brown","Bob","M",""' > "$home/-$year/CLIST.DAT"
cp "$home/-$year/CLIST.DAT" "$work/damaged"
tm kill-session -t run
tm new-session -d -s run -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press 2
expect_screen "has become corrupted."
press d
set_up_class
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
cmp -s "$home/-$year/CLIST.BAD" "$work/damaged" || fail "CLIST.BAD does not hold the damaged file"
grep -q '99999' "$home/-$year/CLIST.DAT" && fail "CLIST.DAT was not replaced by the new list"

printf '"Mrs Patel","Oak La' > "$home/PELNAMES.DAT"
cp "$home/PELNAMES.DAT" "$work/names"
tm kill-session -t run
tm new-session -d -s run -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Sorry!  The file PELNAMES.DAT"
press d
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
cmp -s "$home/PELNAMES.BAD" "$work/names" || fail "PELNAMES.BAD does not hold the damaged file"
[ "$(cat "$home/PELNAMES.DAT")" = $'"",""\r' ] || fail "PELNAMES.DAT at Finish: $(cat -A "$home/PELNAMES.DAT")"
echo "PASS"
