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
. "$(dirname "$0")/support/strace.sh"
work=$WORK
PANE=run

keep_server
year=$(school_year)

# The slow disk.
new_home "$work/home-slow"
start_traceable
open_new_class_list
add_pupil "smith" "tom" "010318"
expect_screen " 1 - Tom Smith"
STRACE_LOG="$work/trace-fsync" attach_strace -e trace=fsync -e inject=fsync:delay_enter=3500000
pid=$(cat "$work/pid")
start_ms=$(now_ms)
kill -TERM "$pid"
wait_for_end "$pid" 40000 || fail "the program did not end"
took=$(($(now_ms) - start_ms))
detach_strace
((took > 3000)) || fail "the save took $took ms: the delay was not in place (the test proves nothing)"
grep -E '^[0-9]+ +fsync\(' "$work/trace-fsync" | grep -qF "(DELAYED)" || fail "no fsync was delayed"
grep -q '"Smith","Tom"' "$home/-$year/CLIST.DAT" 2>/dev/null || fail "the pupil was not saved on the slow disk"
expect_screen "exit status 0"
screen | grep -qx "Ending." || fail "no Ending. after the slow save"
screen | grep -q "Not saved" && fail "a Not saved line although the save finished"

# A read error at the first open of CLIST.DAT.
new_home "$work/home-eio"
mkdir -p "$home/-$year"
printf '3,190,"Year 3"\r\n1,"Ames","Ann","F",""\r\n2,"Cole","Cy","M",""\r\n' >"$home/-$year/CLIST.DAT"
before=$(md5sum <"$home/-$year/CLIST.DAT")
start_traceable
expect_screen "7 - Finish Program"
# The filter names the file as the program opens it: one that named it
# otherwise (in another case, say) would never fire, and the script fails.
STRACE_LOG="$work/trace-openat" attach_strace -e trace=openat -e inject=openat:error=EIO:when=1 \
  -P "$home/-$year/CLIST.DAT"
press 2
expect_screen "Cannot access drive"
detach_strace
# The trace says where the fault went, as kill_points.sh reads it.
grep -E '^[0-9]+ +openat\(' "$work/trace-openat" | grep -F "\"$home/-$year/CLIST.DAT\"" |
  grep -qE '= -1 EIO .*\(INJECTED\)' ||
  fail "the read error was not put into the open of CLIST.DAT: $(cat "$work/trace-openat")"
press a
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
[ "$(md5sum <"$home/-$year/CLIST.DAT")" = "$before" ] || fail "CLIST.DAT was changed after the read error"
echo "PASS"
