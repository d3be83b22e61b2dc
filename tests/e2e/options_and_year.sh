#!/usr/bin/env bash
# A teacher changes options from the main menu in a real terminal: Ctrl+F
# and R for Rich Text records, Ctrl+D for the date (29/02/2000), item 1
# with End for the last school year 2078-79; then 7 to finish. The menu
# shows the school year and the date chosen, and PELM_V22.INI holds the
# output format.
#   bash options_and_year.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"

new_home
grep -q $'^RecordOutputFormat=ASCII Text\r$' "$home/PELM_V22.INI" || fail "the default output format"

start_program
expect_screen "7 - Finish Program"

press C-f
expect_screen "the Rich Text Format (RTF)? (D/W/R)"
press r
wait_gone "(D/W/R)" || fail "the output format question stayed open"

press C-d
expect_screen "Type the correct date:"
type_text "290200"
press Enter
expect_screen "is 29/02/2000"

press 1
expect_screen "S E T    S C H O O L    Y E A R"
press End
expect_screen " 2078-2079 "
press Enter
expect_screen "is 2078-79"
expect_screen "is 29/02/2000"

press 7
expect_screen "exit status 0"

ini="$home/PELM_V22.INI"
grep -q $'^RecordOutputFormat=Rich Text\r$' "$ini" || fail "PELM_V22.INI: $(grep RecordOutputFormat "$ini")"
echo "PASS"
