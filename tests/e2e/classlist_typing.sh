#!/usr/bin/env bash
# A teacher types a small class into the class list editor through a real
# terminal: main menu item 2, the year group and the sessions the new list
# asks for, three pupils typed in lower case, Escape back to the menu, 7 to
# finish; CLIST.DAT then holds exactly the expected bytes, sorted, with the
# names capitalised and the record numbers handed out in typing order.
#   bash classlist_typing.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"

new_home
start_program
expect_screen "7 - Finish Program"
press 2
# The school year's directory does not exist yet: create it.
expect_screen "(C/A)"
press c
expect_screen "To which year group does this class belong? (N/R/1/2/3/4/5/6)"
set_up_class
expect_screen "Year 3"
# Three pupils, each in the pupil details form.
add_pupil "smith" "tom" "010318"
expect_screen " 1 - Tom Smith"
press Down
add_pupil "o'brien" "jess" "150917"
expect_screen " 1 - Jess O'Brien"
press Down
press Down
add_pupil "adams" "sam" ""
expect_screen " 1 - Sam Adams"
expect_screen " 3 - Tom Smith"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"

year=$(school_year)
file="$home/-$year/CLIST.DAT"
[ -f "$file" ] || fail "no $file"
expected=$(printf '4,190,"Year 3"\r\n3,"Adams","Sam","",""\r\n2,"O'"'"'Brien","Jess","","150917"\r\n1,"Smith","Tom","","010318"\r\n' | od -An -c)
actual=$(od -An -c "$file")
[ "$expected" = "$actual" ] || { echo "expected:"; echo "$expected"; echo "actual:"; echo "$actual"; fail "CLIST.DAT differs"; }
echo "PASS"
