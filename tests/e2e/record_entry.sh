#!/usr/bin/env bash
# A teacher writes one record area of a pupil's record through a real
# terminal of 80 by 50: main menu item 5, the pupil, the first area; the
# entry editor opens on 43 rows; Alt+A inserts a phrase with a number (12
# typed at once), Alt+B one with an adjective (the first of the list),
# Alt+C one with an adverb of the teacher's own; the window shrinks and
# grows back while the editor is open; Ctrl+R takes it to 50 rows; Escape,
# N to the record file question, Escape, 7. REC2_1.DAT then holds exactly
# the three entry items, PELMORIN.INF the new adverb beside the shipped
# words, and the settings keep 50 rows.
#   bash record_entry.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"

new_home
year=$(school_year)
mkdir -p "$home/-$year" "$home/PHRASES"
printf '2,190,"Year 3"\r\n1,"Smith","Tom","M","010318"\r\n' >"$home/-$year/CLIST.DAT"
printf '"$+2 has read # books this term."\r\n"$+2 is a ^AJ reader."\r\n"$+2 works ^AV."\r\n' \
  >"$home/PHRASES/PHRASE1.DAT"

start_program 50
expect_screen "7 - Finish Program"
press 5
expect_screen "Tom Smith"
press Enter
expect_screen "Attendance Report"
press Enter
expect_screen "SPEAKING AND LISTENING"
expect_screen "{no entry}"
# 43 rows: the longer instructions are shown, down to row 42.
expect_screen "insert it.  Press «ESCAPE» when you have finished."
screen | sed -n 43p | grep -q "^╚" || fail "the editor is not on 43 rows"
press M-a
expect_screen "N U M B E R S    I N S E R T I O N"
expect_screen "Tom has read # books this term."
type_text "12"
press Enter
expect_screen "Tom has read 12 books this term."
expect_screen "(1 phrase)"
press M-b
expect_screen "A D J E C T I V E    I N S E R T I O N"
expect_screen "Tom is a ^AJ reader."
press a
press Enter
expect_screen "(2 phrases)"
expect_screen "Tom has read 12 books this term.  He is an able reader."
press M-c
expect_screen "A D V E R B    I N S E R T I O N"
press u
press Enter
expect_screen "Type the adverb with which you would like"
type_text "Zestfully"
press Enter
expect_screen "(3 phrases)"
expect_screen "He is an able reader.  He works"
expect_screen " zestfully."
# Too small a window asks to be made larger; grown again, the editor is back.
tm resize-window -t run -x 80 -y 30
wait_for "Please make this window larger" 3000 || fail "no request for a larger window"
tm resize-window -t run -x 80 -y 50
expect_screen "Tom has read 12 books this term.  He is an able reader.  He works"
expect_screen "insert it.  Press «ESCAPE» when you have finished."
# Ctrl+R: 50 rows, kept for the next time.
press C-r
expect_screen "to be deleted.  You may have up to 12 phrases in any record area."
screen | sed -n 50p | grep -q "^╚" || fail "the editor is not on 50 rows"
press Escape
expect_screen "3 phrases"
press Escape
expect_screen "to a word processor file? (Y/N)"
press n
expect_screen "Tom Smith"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"

file="$home/-$year/REC2_1.DAT"
[ -f "$file" ] || fail "no $file"
# The number 12 is stored as the characters 35 and 47 ("#/") in value slot 4;
# "able", the first adjective, has the code "2#" in value slot 1; the new
# adverb, the n-th of its list, the code of characters 49 and 35 + n - 1.
adverbs=$(grep -v '^#' "$(dirname "$0")/../../share/reference/adverbs.txt" | grep -c .)
second=$(printf '\\%03o' $((35 + adverbs)))
first=$(head -n 1 "$file" | od -An -c)
expected=$(printf '3,"A      #/B2#      C1'"$second"'      "\r\n' | od -An -c)
[ "$first" = "$expected" ] || { echo "expected:"; echo "$expected"; echo "actual:"; echo "$first"; fail "the entry differs"; }
grep -q '^RecordEntryRows=50' "$home/PELM_V22.INI" || fail "RecordEntryRows is not 50"
grep -aq '\*zestfully\*' "$home/PELMORIN.INF" || fail "the new adverb is not in PELMORIN.INF"
grep -aq '\*able\*' "$home/PELMORIN.INF" || fail "the shipped adjectives are gone from PELMORIN.INF"
echo "PASS"
