#!/usr/bin/env bash
# A CLIST.DAT in which two pupils share a record number and one has a
# negative number: once the class list has been opened and left, every
# pupil has a number of their own, so no two share a record file.
#   bash class_list_numbers.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK

home="$work/home"
mkdir -p "$home/-27"
cp "$build/share/PELMORIN.INF" "$home/"
PELDIR="$home" "$program" /W >/dev/null || fail "/W did not write the settings"
printf '%s\r\n' '3,190,"Year 3"' '1,"Ames","Ann","F",""' '2,"Brown","Bob","M",""' \
  '2,"Cole","Cat","F",""' '-4,"Dean","Dan","M",""' > "$home/-27/CLIST.DAT"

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
[ "$(cat "$home/-27/CLIST.DAT")" = "$want" ] || fail "CLIST.DAT after leaving the list: $(cat -A "$home/-27/CLIST.DAT")"
echo "PASS"
