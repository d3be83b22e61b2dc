#!/usr/bin/env bash
# A teacher writes Year 3's subject descriptions through a real terminal:
# main menu item 4, year group 3, a description typed for the first area,
# the second area's copied from Year 4, the fourth area's deleted, Escape
# and 7; PHRASES\DESCRPY3.DAT then holds exactly the expected bytes, with
# double quotes stored as character 240.
#   bash subject_descriptions.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"

new_home
mkdir -p "$home/PHRASES"
printf '""\r\n""\r\n""\r\n"Old four"\r\n' >"$home/PHRASES/DESCRPY3.DAT"
printf '""\r\n"We read \360plays\360 aloud"\r\n' >"$home/PHRASES/DESCRPY4.DAT"

start_program
expect_screen "7 - Finish Program"
press 4
expect_screen "(N/R/1/2/3/4/5/6)"
press 3
expect_screen "Y E A R    3    S U B J E C T"
press Enter
expect_screen "the space below:"
# The keyboard holds 15 keys, as a PC's does: type in short bursts.
type_text 'talking in '
type_text '"pairs" '
type_text 'and groups'
press Enter
press Down
press C-c
expect_screen "(Y/N)"
press y
expect_screen "(1/2/4/5)"
press 4
press Down
press Down
press Delete
expect_screen "Do you want to delete the year 3"
press y
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"

file="$home/PHRASES/DESCRPY3.DAT"
expected=$(printf '"Talking in \360pairs\360 and groups."\r\n"We read \360plays\360 aloud"\r\n' | od -An -c)
actual=$(od -An -c "$file")
[ "$expected" = "$actual" ] || { echo "expected:"; echo "$expected"; echo "actual:"; echo "$actual"; fail "DESCRPY3.DAT differs"; }
echo "PASS"
