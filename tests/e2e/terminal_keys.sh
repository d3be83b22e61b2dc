#!/usr/bin/env bash
# Keys typed in a terminal reach the program as the PC's key codes, a lone
# Escape is answered at once, and the terminal is as it was afterwards.
# Usage: terminal_keys.sh <pelmorin> [build-dir]
set -u
PEL=$1
PANE=t
. "$(dirname "$0")/support/tmux.sh"

keep_server

cat > "$WORK/run.sh" <<RUN
"$PEL" --keys
echo "EXIT:\$?"
stty -a > "$WORK/stty"
printf 'READY:'
read line
echo "GOT:\$line"
sleep 60
RUN
tm new-session -d -s t -x 80 -y 25 "sh $WORK/run.sh" || fail "tmux did not start"
wait_for "K E Y    C O D E S" || fail "the key code screen did not come up"
[ "$(tm display -p -t t '#{alternate_on}')" = 1 ] || fail "the program is not on the alternate screen"

# tmux key name, then the key code the program must read. Sent one at a
# time; each shows as the next numbered line of the log.
keys=(
  a 97   A 65   1 49   C-w 1441   C-a 1454   C-x 1469   C-p 1449   C-h 1459
  BSpace 414   Tab 415   BTab 927   Enter 428   C-Space 1427   C-j 1452
  M-a 301   M-A 301   M-z 326   M-1 327   M-= 337   M-# 340   M-] 339
  F1 459   F5 463   F10 468   F11 469   F12 470   S-F1 996   C-F1 1518   S-F5 1000
  Up 472   Down 480   Left 475   Right 477   C-Left 1539   C-Right 1540   C-Up 1565   S-Up 984
  Home 471   End 479   PPage 473   NPage 481   IC 482   DC 483   S-IC 994
  C-Home 1543   C-End 1541   C-PPage 1556   C-NPage 1542   C-DC 1571
  KPEnter 428   KP7 55
  M-Tab 1447   M-Enter 1474   M-BSpace 1438   C-M-p 455
)
n=0
for ((i = 0; i < ${#keys[@]}; i += 2)); do
  name=${keys[i]} code=${keys[i + 1]}
  n=$((n + 1))
  tm send-keys -t t "$name"
  wait_for "^║ +$n +$code " 3000 || fail "key $name: expected code $code on line $n"
done
n=$((n + 1))
# How long a key takes to show here: what the lone Escape below may take
# on top of its own wait (a loaded machine is slow to show anything).
start=$(now_ms)
tm send-keys -t t -l "é"
wait_for "^║ +$n +130 " 3000 || fail "é typed as UTF-8 did not give 130"
round_trip=$(($(now_ms) - start))

# Ctrl+Alt+S switches Scroll Lock, which the program sees in the shift
# state; it is no key of its own.
tm send-keys -t t C-M-s
wait_for "Locks: num caps SCROLL" 2000 || fail "Ctrl+Alt+S did not switch Scroll Lock on"
tm send-keys -t t C-M-s
wait_for "Locks: num caps scroll" 2000 || fail "Ctrl+Alt+S did not switch Scroll Lock off"
screen | grep -qE "^║ +$((n + 1)) " && fail "Ctrl+Alt+S reached the program as a key"

# A lone Escape is answered without waiting for another key.
start=$(now_ms)
tm send-keys -t t Escape
wait_for "again to end" 2000 || fail "a lone Escape was not answered"
elapsed=$(( $(now_ms) - start ))
((elapsed - round_trip < 500)) ||
  fail "a lone Escape took ${elapsed} ms to be answered (an ordinary key ${round_trip} ms)"
wait_for "^║ +$((n + 1)) +1 " 1000 || fail "Escape did not give code 1"

tm send-keys -t t Escape
wait_for "^EXIT:0" 5000 || fail "Escape twice did not end the program with status 0"

[ "$(tm display -p -t t '#{alternate_on}')" = 0 ] || fail "the alternate screen was not left"
[ "$(tm display -p -t t '#{cursor_flag}')" = 1 ] || fail "the cursor was left hidden"
wait_for "READY:" 2000 || fail "the shell did not go on"
grep -qE '(^| )icanon( |;|$)' "$WORK/stty" || fail "canonical input was not restored: $(cat "$WORK/stty")"
grep -qE '(^| )echo( |;|$)' "$WORK/stty" || fail "echo was not restored: $(cat "$WORK/stty")"
grep -qE '(^| )isig( |;|$)' "$WORK/stty" || fail "signals from the keyboard were not restored"
tm send-keys -t t "hello" Enter
wait_for "^READY:hello$" 2000 || fail "typed text is not echoed after the program"
wait_for "^GOT:hello$" 2000 || fail "a line is not read after the program"
# With tmux's extended keys (the CSI u and modifyOtherKeys forms) the keys
# a legacy terminal cannot send come through as themselves.
tm kill-session -t t >/dev/null 2>&1
tm new-session -d -s t -x 80 -y 25 "sleep 60" || fail "tmux did not start"
tm set -s extended-keys always
tm respawn-pane -k -t t "\"$PEL\" --keys; sleep 60"
wait_for "K E Y    C O D E S" || fail "the key code screen did not come up again"
keys=(C-Enter 1452   C-BSpace 1438   C-h 1459   BSpace 414   M-a 301   C-S-a 1966   C-Left 1539   F1 459)
n=0
for ((i = 0; i < ${#keys[@]}; i += 2)); do
  name=${keys[i]} code=${keys[i + 1]}
  n=$((n + 1))
  tm send-keys -t t "$name"
  wait_for "^║ +$n +$code " 3000 || fail "extended key $name: expected code $code on line $n"
done
echo "PASS"
