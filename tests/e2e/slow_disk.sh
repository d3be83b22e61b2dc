#!/usr/bin/env bash
# Faults put into the system calls of a running program with strace.
# A disk slower than the two seconds the program has after a signal: with
# every fsync held 3.5 seconds, a termination signal while a confirmed
# pupil waits to be saved still leaves CLIST.DAT holding the pupil, the
# terminal is given back within the two seconds, and the run ends in order
# ("Ending.") with exit status 0. A read error at the class list's first
# open (EIO) is said so and never shows an empty list that a save could
# put over the file: after A the file is as it was.
#   bash slow_disk.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
PANE=run
command -v strace >/dev/null || { echo "SKIP: no strace"; exit 0; }

keep_server
# LeakSanitizer cannot work in a program strace is attached to: a build
# with the sanitizers leaves its leak check out here.
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start() {
  rm -f "$work/pid"
  tm kill-session -t run >/dev/null 2>&1
  tm new-session -d -s run -x 80 -y 25 \
    "cd '$work' && sh -c 'echo \$\$ > \"$work/pid\"; exec env TERM=xterm-256color ASAN_OPTIONS=\"$asan_options\" PELDIR=\"$home\" \"$program\"'; echo \"exit status \$?\"; sleep 60"
  expect_screen "Press any key to continue..."
  press Space
}
# Attaches strace to the running program with the fault given; waits until
# it is in place.
inject() {
  strace -f -qq -o /dev/null -p "$(cat "$work/pid")" "$@" &
  tracer=$!
  sleep 0.5
}

# The slow disk.
new_home "$work/home-slow"
start
open_new_class_list
add_pupil "smith" "tom" "010318"
expect_screen " 1 - Tom Smith"
inject -e trace=fsync -e inject=fsync:delay_enter=3500000
pid=$(cat "$work/pid")
start_ms=$(now_ms)
kill -TERM "$pid"
while kill -0 "$pid" 2>/dev/null; do
  (($(now_ms) - start_ms > 40000)) && fail "the program did not end"
  sleep 0.05
done
took=$(($(now_ms) - start_ms))
kill "$tracer" 2>/dev/null
wait "$tracer" 2>/dev/null
((took > 3000)) || fail "the save took $took ms: the delay was not in place (the test proves nothing)"
grep -q '"Smith","Tom"' "$home/-27/CLIST.DAT" 2>/dev/null || fail "the pupil was not saved on the slow disk"
expect_screen "exit status 0"
screen | grep -qx "Ending." || fail "no Ending. after the slow save"
screen | grep -q "Not saved" && fail "a Not saved line although the save finished"

# A read error at the first open of CLIST.DAT.
new_home "$work/home-eio"
mkdir -p "$home/-27"
printf '3,190,"Year 3"\r\n1,"Ames","Ann","F",""\r\n2,"Cole","Cy","M",""\r\n' >"$home/-27/CLIST.DAT"
before=$(md5sum <"$home/-27/CLIST.DAT")
start
expect_screen "7 - Finish Program"
inject -e trace=openat -e inject=openat:error=EIO:when=1 -P "$home/-27/CLIST.DAT"
press 2
expect_screen "Cannot access drive"
kill "$tracer" 2>/dev/null
wait "$tracer" 2>/dev/null
press a
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
[ "$(md5sum <"$home/-27/CLIST.DAT")" = "$before" ] || fail "CLIST.DAT was changed after the read error"
echo "PASS"
