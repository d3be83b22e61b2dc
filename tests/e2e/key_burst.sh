#!/usr/bin/env bash
# Keys that arrive in one burst (over SSH, from a paste the terminal does
# not bracket, from a typing helper) all reach the field: a phrase of 60
# characters sent to the terminal at once, four times what the keyboard
# buffer holds, is stored whole.
#   bash key_burst.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"

new_home
phrase='$+2 listens carefully and answers each question in full too.'
[ ${#phrase} -eq 60 ] || fail "the test's phrase is ${#phrase} characters, not 60"

start_program
expect_screen "7 - Finish Program"
press 3
expect_screen " 1 - Speaking and Listening"
press Enter
expect_screen "(C/A)"
press c
expect_screen "Record area is"
press a
press Enter
expect_screen "Type your new phrase A below."
type_text "$phrase"
press Enter
expect_screen "A - \$+2 listens carefully"
press Escape
expect_screen "R E C O R D    A R E A S"
grep -qF "\"$phrase\"" "$home/PHRASES/PHRASE1.DAT" ||
  fail "the phrase was not stored whole: $(cat "$home/PHRASES/PHRASE1.DAT")"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
echo "PASS"
