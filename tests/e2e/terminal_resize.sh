#!/usr/bin/env bash
# A window smaller than the screen gets a request for a larger one, keys
# typed meanwhile are held back from the program, and the screen comes
# back when the window is made larger again. At the main menu, which waits
# for a key with no time limit, a resize and a stop and continue each draw
# the screen again at once, without a key.
# Usage: terminal_resize.sh <pelmorin> [build-dir]
set -u
PEL=$1
program=$(realpath "$1")
build=$(realpath "${2:-$(dirname "$1")}")
PANE=t
. "$(dirname "$0")/support/tmux.sh"

tm new-session -d -s t -x 80 -y 25 "\"$PEL\" --keys; echo EXIT:\$?; sleep 60" || fail "tmux did not start"
wait_for "K E Y    C O D E S" || fail "the key code screen did not come up"
tm resize-window -t t -x 60 -y 20
wait_for "Please make this window larger" 3000 || fail "no request for a larger window"
screen | grep -q "K E Y" && fail "the screen was still drawn in a window too small for it"
tm send-keys -t t x
sleep 0.2
tm resize-window -t t -x 100 -y 30
wait_for "K E Y    C O D E S" 3000 || fail "the screen did not come back"
screen | grep -q "Please make" && fail "the request stayed on the screen"
screen | grep -qE "^║ +1 " && fail "a key typed while the screen could not be seen reached the program"
tm send-keys -t t b
wait_for "^║ +1 +98 " 3000 || fail "keys do not reach the program after the resize"

tm kill-session -t t >/dev/null 2>&1
PANE=run
new_home
start_with_pid
expect_screen "7 - Finish Program"
pid=$(cat "$WORK/pid")
tm resize-window -t run -x 60 -y 20
wait_for "Please make this window larger" 3000 || fail "a resize at the main menu was not seen without a key"
tm resize-window -t run -x 80 -y 25
wait_for "7 - Finish Program" 3000 || fail "the main menu did not come back after the resize"
kill -STOP "$pid"
# Something else writes over the window meanwhile.
printf '\033[H\033[2J' > "$(tm display -p -t run '#{pane_tty}')"
sleep 0.2
screen | grep -q "Finish Program" && fail "the window was not cleared while the program was stopped"
kill -CONT "$pid"
wait_for "7 - Finish Program" 3000 || fail "the screen was not drawn again when the program went on"
echo "PASS"
