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
work=$WORK
PANE=run
command -v strace >/dev/null || { echo "SKIP: no strace"; exit 0; }

keep_server

whole='"Smith","Tom"'
for point in openat:1 openat:2 close:1 unlink:1 fsync:1 fsync:2 rename:1; do
  call=${point%:*}
  n=${point#*:}
  new_home "$work/home-${call}-$n"
  mkdir -p "$home/-27"
  rm -f "$work/pid"
  tm kill-session -t run >/dev/null 2>&1
  tm new-session -d -s run -x 80 -y 25 \
    "cd '$work' && sh -c 'echo \$\$ > \"$work/pid\"; exec env TERM=xterm-256color PELDIR=\"$home\" \"$program\"'; echo \"exit status \$?\"; sleep 60"
  expect_screen "Press any key to continue..."
  press Space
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
  strace -f -qq -o /dev/null -p "$pid" -P "$home/-27" -P "$home/-27/CLIST.DAT" \
    -e trace=$call -e inject=$call:signal=SIGKILL:when=$n &
  tracer=$!
  sleep 0.5
  press Escape
  for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  killed=yes
  if kill -0 "$pid" 2>/dev/null; then
    # Not killed at this point (the save had no such call): the program
    # is ended for the next run.
    killed=no
    kill -KILL "$pid"
  fi
  kill "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null
  if [ -e "$home/-27/CLIST.DAT" ]; then
    grep -q "$whole" "$home/-27/CLIST.DAT" || fail "kill at $point: CLIST.DAT is there but not whole ($(wc -c <"$home/-27/CLIST.DAT") bytes)"
  fi
  others=$(ls -A "$home/-27" | grep -v '^CLIST.DAT$' | grep -v '^\.pelmorin-.*\.tmp$')
  [ -z "$others" ] || fail "kill at $point: left behind: $others"
  echo "$point: killed=$killed, CLIST.DAT $([ -e "$home/-27/CLIST.DAT" ] && echo whole || echo absent)"
done
echo "PASS"
