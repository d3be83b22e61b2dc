# Sourced by the end-to-end scripts that start the program in a new home
# (after support/tmux.sh): the teacher's first record, from the title
# screen to the record file, in a home the program has just furnished.
# No "Sorry!" dialog may come up on the way: no missing school year
# directory, no missing PHRASES, no word-processor directory to repair.
#   first_record <host directory of RECORDS>
no_sorry() {
  screen | grep -qF "Sorry!" && fail "a Sorry! dialog came up: $1"
  return 0
}
first_record() {
  local records=$1
  expect_screen "Press any key to continue..."
  press Space
  expect_screen "7 - Finish Program"
  no_sorry "at the start"
  press 2
  # The school year directory is there already: no question about it.
  set_up_class
  add_pupil "smith" "tom" "010318"
  expect_screen " 1 - Tom Smith"
  press Escape
  expect_screen "7 - Finish Program"
  press 5
  expect_screen " 1 - Tom Smith"
  press Enter
  expect_screen "Attendance Report"
  # The first area's starter phrases: D needs no number or word.
  press Enter
  expect_screen "SPEAKING AND LISTENING"
  no_sorry "opening the first area"
  press M-d
  expect_screen "(1 phrase)"
  expect_screen "Tom is beginning to take turns in conversation"
  press Escape
  expect_screen "Attendance Report"
  press Escape
  expect_screen "to a word processor file? (Y/N)"
  press y
  expect_screen "Writing "
  no_sorry "writing the record file"
  local file=""
  for _ in $(seq 100); do
    file=$(ls "$records"/SMITH1.* 2>/dev/null | head -1)
    [ -n "$file" ] && break
    sleep 0.05
  done
  [ -n "$file" ] || fail "no record file in $records"
  grep -q "Tom is beginning to take turns" "$file" || fail "the record file does not hold the entry"
  expect_screen "choose the name of the child"
  no_sorry "after the record file"
  press Escape
  expect_screen "7 - Finish Program"
  press 7
  expect_screen "exit status 0"
}
