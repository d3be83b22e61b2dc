#!/usr/bin/env bash
# Real system call errors (put in by strace) at each step of saving a class
# list over the one on disk, one run per point: the new file's making, its
# flush and its move into place, with a media error, a full disk, a
# read-only file system and a refused permission. Each is told on the
# screen; meanwhile CLIST.DAT is byte for byte the old one and no temporary
# file is left; R once the fault has passed saves the new pupil, and the
# run ends with exit status 0. Every point must put its error into the call
# of the save it is meant for, or the script fails. Last, a hang-up whose
# saves cannot move any file into place: the closing lines say what was not
# saved, the exit status is 1, the old file is whole and the terminal is
# given back as it was.
#   bash save_faults.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
. "$(dirname "$0")/support/strace.sh"
work=$WORK
PANE=run

keep_server
year=$(school_year)

temporary='\.pelmorin-[0-9]+\.tmp'
# call, which of its calls (counted from the moment strace is attached),
# error, what the screen says, the call that must fail (an extended regular
# expression on strace's line, files shown by -y; `dir` stands for the
# school year's directory).
points=(
  "openat|3|EACCES|Cannot write to the disk|^openat\(.*\"dir/$temporary\", O_WRONLY\|O_CREAT\|O_EXCL"
  "openat|3|ENOSPC|insufficient free disk space|^openat\(.*\"dir/$temporary\", O_WRONLY\|O_CREAT\|O_EXCL"
  "fsync|1|EIO|Cannot write to the disk|^fsync\([0-9]+<dir/$temporary>"
  "fsync|1|ENOSPC|insufficient free disk space|^fsync\([0-9]+<dir/$temporary>"
  "rename|1|EROFS|Cannot write to the disk|^rename\(\"dir/$temporary\", \"dir/CLIST\.DAT\""
  "rename|1|EIO|Cannot write to the disk|^rename\(\"dir/$temporary\", \"dir/CLIST\.DAT\""
)
# A new home whose class list holds two pupils, the program started on it
# under a traceable parent, and a third pupil typed into the list but not
# yet saved. Sets dir, before (the list file's checksum) and pid.
start_with_an_unsaved_pupil() {
  new_home "$1"
  dir="$home/-$year"
  mkdir -p "$dir"
  printf '3,190,"Year 3"\r\n1,"Ames","Ann","F",""\r\n2,"Cole","Cy","M",""\r\n' >"$dir/CLIST.DAT"
  before=$(md5sum <"$dir/CLIST.DAT")
  start_traceable
  expect_screen "7 - Finish Program"
  press 2
  expect_screen " 2 - Cy Cole"
  press Down
  press Down
  add_pupil "smith" "tom" "010318"
  expect_screen " 3 - Tom Smith"
  pid=$(cat "$work/pid")
}

for entry in "${points[@]}"; do
  IFS='|' read -r call n err said pattern <<<"$entry"
  point="$call:$n=$err"
  start_with_an_unsaved_pupil "$work/home-$call-$n-$err"
  # No path filter: the new file's name is chosen at random by the save.
  STRACE_LOG="$work/trace-$point" attach_strace -y -e trace="$call" -e inject="$call":error="$err":when="$n"
  press Escape
  wait_for "$said" 10000 || { cat "$work/trace-$point" >&2; fail "$point: not told: $said"; }
  detach_strace
  failed=$(grep -E "^[0-9]+ +$call\(.*\(INJECTED\)" "$work/trace-$point" | head -n 1 | sed -E 's/^[0-9]+ +//')
  grep -qE -- "${pattern//dir/$dir}" <<<"$failed" ||
    fail "$point: the error went into another call: ${failed:-none} ($(grep -cE "^[0-9]+ +$call\(" "$work/trace-$point") calls)"
  [ "$(md5sum <"$dir/CLIST.DAT")" = "$before" ] || fail "$point: CLIST.DAT changed although its save failed"
  left=$(ls -A "$dir" | grep -v '^CLIST.DAT$')
  [ -z "$left" ] || fail "$point: left behind: $left"
  # A full disk is told first, then asked about like the others.
  if [ "$said" != "Cannot write to the disk" ]; then
    press Space
    expect_screen "Cannot write to the disk"
  fi
  press r
  expect_screen "7 - Finish Program"
  grep -q '"Smith","Tom"' "$dir/CLIST.DAT" || fail "$point: R did not save the new pupil"
  grep -q '"Ames","Ann"' "$dir/CLIST.DAT" || fail "$point: the retry lost a pupil"
  left=$(ls -A "$dir" | grep -v '^CLIST.DAT$')
  [ -z "$left" ] || fail "$point: left behind after the retry: $left"
  press 7
  expect_screen "exit status 0"
  echo "$point: failed ${failed//$dir/DIR}, told, kept, saved on R"
done

# The hang-up with every move into place failing.
start_with_an_unsaved_pupil "$work/home-hangup"
STRACE_LOG="$work/trace-hangup" attach_strace -e trace=rename -e inject=rename:error=EIO
kill -HUP "$pid"
wait_for_end "$pid" 5000 || fail "hang-up: the program did not end"
detach_strace
grep -qE '^[0-9]+ +rename\(.*CLIST\.DAT.*\(INJECTED\)' "$work/trace-hangup" || fail "hang-up: the class list's move was not failed"
expect_screen "Not saved: the class list -$year\\CLIST.DAT."
expect_screen "exit status 1"
[ "$(md5sum <"$dir/CLIST.DAT")" = "$before" ] || fail "hang-up: CLIST.DAT changed although its save failed"
left=$(ls -A "$dir" | grep -v '^CLIST.DAT$')
[ -z "$left" ] || fail "hang-up: left behind: $left"
[ "$(tm display -p -t run '#{alternate_on}')" = 0 ] || fail "hang-up: the alternate screen was not left"
[ "$(tm display -p -t run '#{cursor_flag}')" = 1 ] || fail "hang-up: the cursor was left hidden"
modes=$(stty -a <"$(tm display -p -t run '#{pane_tty}')")
grep -qE '(^| )icanon( |;|$)' <<<"$modes" || fail "hang-up: raw mode was left on"
grep -qE '(^| )echo( |;|$)' <<<"$modes" || fail "hang-up: echo was left off"
echo "hang-up: not saved and said so, terminal given back"
echo "PASS"
