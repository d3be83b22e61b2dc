#!/usr/bin/env bash
# Text pasted into the terminal (bracketed paste): a surname of twenty
# letters pasted into the pupil details form is stored whole, although the
# keyboard buffer holds only fifteen keys; pasted on the main menu, text
# does nothing (a pasted "2" does not open the class list).
#   bash paste.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
# The school year the program opens today.
year=$(school_year)

new_home
paste_text() {
  settle
  tm set-buffer -- "$1"
  tm paste-buffer -p -t "$PANE"
}

tm new-session -d -s run -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
paste_text "2"
sleep 0.5
screen | grep -q "7 - Finish Program" || fail "text pasted on the main menu acted as a key"
open_new_class_list
press Enter
expect_screen "Surname:"
paste_text "abcdefghijklmnopqrst"
press Enter
type_text "tom"
press Enter
press Enter
expect_screen "Abcdefghijklmnopqrst"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
grep -q '"Abcdefghijklmnopqrst","Tom"' "$home/-$year/CLIST.DAT" || fail "the pasted surname was not stored whole: $(cat "$home/-$year/CLIST.DAT")"
echo "PASS"
