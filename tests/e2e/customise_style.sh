#!/usr/bin/env bash
# A teacher customises the records through a real terminal: main menu
# item 6, S for the styles, Alt+2 to edit custom style 2 (which makes it
# active), a new font name and a larger size for the school name, Escape
# twice and 7; PELM_V22.INI then holds the style and names it active.
#   bash customise_style.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"

new_home
start_program
expect_screen "7 - Finish Program"
press 6
expect_screen "styles used to format records saved as RTF files? (C/S)"
press s
expect_screen "Default Style is currently active."
press M-2
expect_screen "FONT DETAILS"
press Enter
expect_screen "your word processor:"
press Home
press C-End
type_text "Arial"
press Enter
expect_screen "Name: Arial"
# Item 5: the school name and year's font size.
press Down
press Down
press Down
press Down
press Enter
expect_screen "Type the font point size you want used for the school name and year:"
press BSpace
press BSpace
type_text "24"
press Enter
expect_screen "Font Size: 24 points"
press Escape
expect_screen "Custom Style 2 is currently active."
expect_screen "(Font: Arial)"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"

ini="$home/PELM_V22.INI"
grep -q $'^ActiveRichTextStyle=Custom Style 2\r$' "$ini" || fail "the active style is not in PELM_V22.INI"
grep -q $'^CustomStyle2Font=Arial\r$' "$ini" || fail "the font is not in PELM_V22.INI"
options=$(grep '^CustomStyle2Options=' "$ini" | tr -d '\r')
[ "$options" = "CustomStyle2Options=5 1 0 2 242 2 2 121 122 161 2 2 141 3 3 123 1 1 123 1 1 1225252525" ] ||
  fail "CustomStyle2Options is $options"
echo "PASS"
