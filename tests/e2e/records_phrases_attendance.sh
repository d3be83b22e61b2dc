#!/usr/bin/env bash
# A teacher with a typed class list writes the phrase bank of the first
# record area and fills in a pupil's attendance report through a real
# terminal: main menu item 3, two phrases typed into area 1 (a malformed
# code refused first), Scroll Lock switched with Ctrl+Alt+S moving the
# list's view; main menu item 5, the pupil chosen, Alt+A and the attendance
# form, Escape, no word processor file; 7 to finish. PHRASE1.DAT and the
# pupil's REC2_1.DAT then hold exactly the expected bytes.
#   bash records_phrases_attendance.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"

new_home
year=$(school_year)
mkdir -p "$home/-$year"
printf '2,190,"Year 3"\r\n1,"Smith","Tom","M","010318"\r\n' >"$home/-$year/CLIST.DAT"

# The keyboard buffer holds 15 keys, as a PC's does: longer texts are sent
# in pieces that it has room for.
type_long() {
  local text=$1
  while [ -n "$text" ]; do
    type_text "${text:0:10}"
    text=${text:10}
  done
}

# Waits until row `row` of the screen shows the text (a fixed string).
wait_row() {
  local row=$1 text=$2 start
  start=$(now_ms)
  until screen | sed -n "${row}p" | grep -qF -- "$text"; do
    (($(now_ms) - start > 5000)) && return 1
    sleep 0.05
  done
}

check_file() {  # path, expected bytes as a printf format
  [ -f "$1" ] || fail "no $1"
  local expected actual
  expected=$(printf "$2" | od -An -c)
  actual=$(od -An -c "$1")
  [ "$expected" = "$actual" ] || { echo "expected:"; echo "$expected"; echo "actual:"; echo "$actual"; fail "$1 differs"; }
}

start_program
expect_screen "7 - Finish Program"

# Item 3: the phrases of area 1.
press 3
expect_screen "R E C O R D    A R E A S"
expect_screen " 1 - Speaking and Listening"
press Enter
# No PHRASES directory yet: create it.
expect_screen "(C/A)"
press c
expect_screen "Record area is"
press a
press Enter
expect_screen "Type your new phrase A below."
type_long '$+2 listens well'
press Enter
expect_screen "A - \$+2 listens well."
press b
press Enter
expect_screen "Type your new phrase B below."
type_text '$+x writes'
press Enter
expect_screen "You have entered an illegal phrase!"
press Space
expect_screen "Type your new phrase B below."
press Escape
expect_screen "B -  "
press b
press Enter
expect_screen "Type your new phrase B below."
type_long '$-4 writing is neat'
press Enter
expect_screen "B - \$-4 writing is neat."
# Scroll Lock on: the view moves with the highlight, so phrase B heads the
# left column; off again, the view stays.
press a
press C-M-s
press Down
wait_row 5 "B - \$-4 writing is neat." || fail "Scroll Lock did not move the view"
press C-M-s
press Up
press Up
wait_row 5 "A - \$+2 listens well." || fail "the view did not follow the highlight back to A"
press Escape
expect_screen "R E C O R D    A R E A S"
check_file "$home/PHRASES/PHRASE1.DAT" '"$+2 listens well."\r\n"$-4 writing is neat."\r\n'
press Escape
expect_screen "7 - Finish Program"

# Item 5: Tom's attendance.
press 5
expect_screen "choose the name of the child"
expect_screen " 1 - Tom Smith"
press Enter
expect_screen "T O M    S M I T H"
expect_screen "A - Attendance Report"
press M-a
expect_screen "Number of unauthorised absences:     (out of 190)"
type_text "3"
press Enter
type_text "late twice"
press Enter
wait_for "Attendance Report +Entered" || fail "the attendance line does not show Entered"
press Escape
expect_screen "Do you want to send Tom Smith's record"
press n
expect_screen " 1 - Tom Smith"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"

empty_areas=""
for _ in $(seq 16); do empty_areas="$empty_areas"'0,""\r\n'; done
check_file "$home/-$year/REC2_1.DAT" "$empty_areas"'"Late twice.","3"\r\n"SMITH1"\r\n'
check_file "$home/-$year/CLIST.DAT" '2,190,"Year 3"\r\n1,"Smith","Tom","M","010318"\r\n'
echo "PASS"
