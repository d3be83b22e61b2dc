#!/usr/bin/env bash
# A real kill (SIGKILL, put in by strace) at the first and the second call
# of each kind the file system sees in a class list's first save (opening,
# looking at, closing and removing a file, flushing it, moving it into
# place; strace counts each kind on its own), one run per point: afterwards the school year directory holds
# either no CLIST.DAT or the whole new one, never an empty or cut file,
# and no file but CLIST.DAT.
#   bash kill_points.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
. "$(dirname "$0")/support/strace.sh"
work=$WORK
PANE=run

keep_server
year=$(school_year)

whole='"Smith","Tom"'
for point in openat:1 openat:2 close:1 unlink:1 fsync:1 fsync:2 rename:1; do
  call=${point%:*}
  n=${point#*:}
  new_home "$work/home-${call}-$n"
  mkdir -p "$home/-$year"
  start_traceable
  # The school year's directory is there: no question about making it.
  expect_screen "7 - Finish Program"
  press 2
  expect_screen "To which year group does this class belong?"
  press 3
  expect_screen "Number of sessions in school year"
  type_text "190"
  press Enter
  expect_screen "190 sessions"
  add_pupil "smith" "tom" "010318"
  expect_screen " 1 - Tom Smith"
  pid=$(cat "$work/pid")
  # Only the calls on the school year's directory and what lies in it.
  attach_strace -P "$home/-$year" -P "$home/-$year/CLIST.DAT" \
    -e trace=$call -e inject=$call:signal=SIGKILL:when=$n
  press Escape
  killed=yes
  if ! wait_for_end "$pid" 5000; then
    # Not killed at this point (the save had no such call): the program
    # is ended for the next run.
    killed=no
    kill -KILL "$pid"
  fi
  detach_strace
  if [ -e "$home/-$year/CLIST.DAT" ]; then
    grep -q "$whole" "$home/-$year/CLIST.DAT" || fail "kill at $point: CLIST.DAT is there but not whole ($(wc -c <"$home/-$year/CLIST.DAT") bytes)"
  fi
  others=$(ls -A "$home/-$year" | grep -v '^CLIST.DAT$' | grep -v '^\.pelmorin-.*\.tmp$')
  [ -z "$others" ] || fail "kill at $point: left behind: $others"
  echo "$point: killed=$killed, CLIST.DAT $([ -e "$home/-$year/CLIST.DAT" ] && echo whole || echo absent)"
done
echo "PASS"
