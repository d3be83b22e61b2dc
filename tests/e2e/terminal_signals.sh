#!/usr/bin/env bash
# The terminal is put back however the program ends: a termination,
# interrupt or hang-up signal ends it in order; a second signal ends it at
# once; a crash signal restores the terminal and then takes its default
# action.
# Usage: terminal_signals.sh <pelmorin> [build-dir]
set -u
PEL=$1
PANE=t
. "$(dirname "$0")/support/tmux.sh"

keep_server

# Starts a command (the program, with its arguments) in a fresh 80x25 window;
# when it has ended the window shows its exit status and the terminal
# settings are in $WORK/stty.
start() {
  # A new session on the same server: a server just killed may still be
  # going away when the next one is asked for.
  tm kill-session -t t >/dev/null 2>&1
  rm -f "$WORK/pid" "$WORK/stty"
  cat > "$WORK/run.sh" <<RUN
sh -c 'echo \$\$ > "$WORK/pid"; exec $*'
echo "EXIT:\$?"
stty -a > "$WORK/stty"
echo DONE
sleep 60
RUN
  tm new-session -d -s t -x 80 -y 25 "sh $WORK/run.sh" || fail "tmux did not start"
}

check_restored() {
  local what=$1
  wait_for "^DONE$" 5000 || fail "$what: the shell did not go on"
  [ "$(tm display -p -t t '#{alternate_on}')" = 0 ] || fail "$what: the alternate screen was not left"
  [ "$(tm display -p -t t '#{cursor_flag}')" = 1 ] || fail "$what: the cursor was left hidden"
  grep -qE '(^| )icanon( |;|$)' "$WORK/stty" || fail "$what: raw mode was left on"
  grep -qE '(^| )echo( |;|$)' "$WORK/stty" || fail "$what: echo was left off"
}

# In order: the program comes back to the keyboard and ends with status 0.
for sig in TERM INT HUP; do
  start "\"$PEL\" --keys"
  wait_for "K E Y    C O D E S" || fail "SIG$sig: the key code screen did not come up"
  kill -s "$sig" "$(cat "$WORK/pid")"
  wait_for "^EXIT:0$" 5000 || fail "SIG$sig: the program did not end with status 0"
  check_restored "SIG$sig"
done

# A second signal while the first is pending: the handler ends at once.
start "\"$PEL\" --keys"
wait_for "K E Y    C O D E S" || fail "two signals: the key code screen did not come up"
pid=$(cat "$WORK/pid")
kill -s STOP "$pid"
kill -s HUP "$pid"
kill -s TERM "$pid"
kill -s CONT "$pid"
wait_for "^EXIT:0$" 5000 || fail "two signals: the program did not end with status 0"
check_restored "two signals"

# Stopped from outside: the terminal is given back while stopped and
# taken again, with the screen redrawn, when the program goes on.
start "\"$PEL\" --keys"
wait_for "K E Y    C O D E S" || fail "stop: the key code screen did not come up"
pid=$(cat "$WORK/pid")
kill -s TSTP "$pid"
start_ms=$(now_ms)
until [ "$(tm display -p -t t '#{alternate_on}')" = 0 ]; do
  (( $(now_ms) - start_ms > 3000 )) && fail "SIGTSTP: the terminal was not given back"
  sleep 0.02
done
kill -s CONT "$pid"
wait_for "K E Y    C O D E S" 3000 || fail "SIGCONT: the screen was not drawn again"
[ "$(tm display -p -t t '#{alternate_on}')" = 1 ] || fail "SIGCONT: the alternate screen was not taken again"
tm send-keys -t t z
wait_for "^║ +1 +122 " 3000 || fail "SIGCONT: keys do not reach the program"
kill -s TERM "$pid"
wait_for "^EXIT:0$" 5000 || fail "stop: the program did not end with status 0"
check_restored "stop and go on"

# Crashes: the terminal comes back, the signal keeps its default action.
for sig in SEGV ABRT; do
  start "\"$PEL\" --keys"
  wait_for "K E Y    C O D E S" || fail "SIG$sig: the key code screen did not come up"
  kill -s "$sig" "$(cat "$WORK/pid")"
  wait_for "^EXIT:(134|139)$" 5000 || fail "SIG$sig: the program did not die of the signal"
  check_restored "SIG$sig"
done

# The whole program, ended by SIGTERM while it waits for a key, goes
# through its shutdown and says so.
mkdir -p "$WORK/home"
start "env PELDIR=\"$WORK/home\" \"$PEL\""
sleep 0.2
start_ms=$(now_ms)
until [ "$(tm display -p -t t '#{alternate_on}')" = 1 ] && screen | grep -q '[^ ]'; do
  (( $(now_ms) - start_ms > 5000 )) && fail "the program did not show its screen"
  sleep 0.05
done
sleep 0.3
kill -s TERM "$(cat "$WORK/pid")"
wait_for "^EXIT:0$" 5000 || fail "SIGTERM: the program did not end with status 0"
screen | grep -q "^Ending\.$" || fail "SIGTERM: \"Ending.\" was not printed"
check_restored "SIGTERM to the program"
echo "PASS"
