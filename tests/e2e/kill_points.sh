#!/usr/bin/env bash
# A real kill (SIGKILL, put in by strace) at each step of a class list's
# first save, one run per point, in a school year directory that holds the
# temporary file of a save killed long ago: afterwards the directory holds
# either no CLIST.DAT or the whole new one, never an empty or cut file, and
# no file but CLIST.DAT and temporary files. A point names a system call
# and which of its calls (strace counts each kind on its own from the
# moment it is attached); every point must kill the program at the call
# of the save it is meant for, or the script fails.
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
temporary='\.pelmorin-[0-9]+\.tmp'
# point, what the directory holds afterwards, the call that is killed (an
# extended regular expression on strace's line, files shown by -y; `dir`
# stands for the school year's directory).
points=(
  "openat:1|absent|^openat\(.*\"dir\", .*O_TMPFILE"      # whether a file can be made there
  "openat:2|absent|^openat\(.*\"dir/\.pelmorin-1\.tmp\""  # the stale temporary file, to lock it
  "unlink:1|absent|^unlink\(\"dir/\.pelmorin-1\.tmp\""    # removing it
  "openat:3|absent|^openat\(.*\"dir/$temporary\", O_WRONLY\|O_CREAT\|O_EXCL"  # the new file
  "fcntl:2|absent|^fcntl\([0-9]+<dir/$temporary>, F_(OFD_)?SETLK"  # locking it, nothing in it yet
  "fsync:1|absent|^fsync\([0-9]+<dir/$temporary>"        # its bytes to the disk
  "close:3|absent|^close\([0-9]+<dir/$temporary>"        # closing it
  "rename:1|absent|^rename\(\"dir/$temporary\", \"dir/CLIST\.DAT\""  # into place
  "fsync:2|whole|^fsync\([0-9]+<dir>"                  # the directory's entry to the disk
)
for entry in "${points[@]}"; do
  IFS='|' read -r point after pattern <<<"$entry"
  call=${point%:*}
  n=${point#*:}
  new_home "$work/home-${call}-$n"
  dir="$home/-$year"
  mkdir -p "$dir"
  echo partial >"$dir/.pelmorin-1.tmp"
  touch -d '-10 minutes' "$dir/.pelmorin-1.tmp"
  start_traceable
  # The school year's directory is there: no question about making it.
  expect_screen "7 - Finish Program"
  press 2
  set_up_class
  add_pupil "smith" "tom" "010318"
  expect_screen " 1 - Tom Smith"
  pid=$(cat "$work/pid")
  # No path filter: the new file's name is chosen at random by the save.
  # The program waits for a key until Escape, so the calls counted are the
  # save's; which call was killed is read from the log afterwards.
  STRACE_LOG="$work/trace-$call-$n" attach_strace -y \
    -e trace="$call" -e inject="$call":signal=SIGKILL:when="$n"
  press Escape
  if ! wait_for_end "$pid" 5000; then
    kill -KILL "$pid"
    detach_strace
    fail "kill at $point: the program was not killed (the save made no such call)"
  fi
  detach_strace
  if [ -e "$dir/CLIST.DAT" ]; then
    grep -q "$whole" "$dir/CLIST.DAT" || fail "kill at $point: CLIST.DAT is there but not whole ($(wc -c <"$dir/CLIST.DAT") bytes)"
    state=whole
  else
    state=absent
  fi
  others=$(ls -A "$dir" | grep -v '^CLIST.DAT$' | grep -vE "^$temporary\$")
  [ -z "$others" ] || fail "kill at $point: left behind: $others"
  killed=$(grep -E "^[0-9]+ +$call\(" "$work/trace-$call-$n" | tail -n 1 | sed -E 's/^[0-9]+ +//')
  grep -qE -- "${pattern//dir/$dir}" <<<"$killed" || fail "kill at $point: killed at another call: $killed"
  [ "$state" = "$after" ] || fail "kill at $point: CLIST.DAT is $state, not $after"
  echo "$point: killed at ${killed//$dir/DIR}, CLIST.DAT $state"
done
echo "PASS"
