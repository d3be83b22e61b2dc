#!/usr/bin/env bash
# Every chord of the README's key table, sent through tmux as a terminal
# sends it and as bytes the Linux console sends for it over a TERM=linux
# link, gives the key it stands for, and the keypad keys give their
# digits; the window title names the program, shows Scroll Lock and is
# given back at the end.
# Usage: terminal_chords.sh <pelmorin> [build-dir]
set -u
PEL=$1
PANE=t
README="$(dirname "$0")/../../README.md"
. "$(dirname "$0")/support/tmux.sh"

# The key code each key of the table's first column must give.
declare -A code_of=(
  ["Ctrl+I"]=1447 ["Ctrl+M"]=1474 ["Ctrl+Enter"]=1452 ["Ctrl+Backspace"]=1438
  ["Ctrl+2"]=1427 ["Print Screen"]=455 ["Scroll Lock on/off"]=scroll
  ["Shift+Ins"]=994 ["Shift+Tab"]=927 ["Ctrl+Left"]=1539 ["Ctrl+Right"]=1540
)

# "Ctrl+Alt+I" -> "C-M-i", "Alt+Backspace" -> "M-BSpace".
tmux_name() {
  local chord=$1 name=""
  while [[ $chord == *+?* ]]; do
    case ${chord%%+*} in
      Ctrl) name+="C-" ;;
      Alt) name+="M-" ;;
      Shift) name+="S-" ;;
      *) echo "?"; return ;;
    esac
    chord=${chord#*+}
  done
  case $chord in
    Backspace) name+=BSpace ;;
    Enter) name+=Enter ;;
    Tab) name+=Tab ;;
    Left | Right) name+=$chord ;;
    ?) name+=${chord,,} ;;
    *) echo "?"; return ;;
  esac
  echo "$name"
}

# The bytes the Linux console sends for a chord (its keymap gives Alt as
# an ESC before the key), as hex for tmux's send-keys -H: "Ctrl+Alt+I" ->
# "1b 09"; Alt with a cursor key is Escape then the key on such a link.
console_bytes() {
  local chord=$1 alt="" ctrl="" key
  while [[ $chord == *+?* ]]; do
    case ${chord%%+*} in
      Ctrl) ctrl=1 ;;
      Alt) alt="1b " ;;
      *) echo "?"; return ;;
    esac
    chord=${chord#*+}
  done
  case $chord in
    Backspace) key=7f ;;
    Enter) key=0d ;;
    Left) key="1b 5b 44" ;;
    Right) key="1b 5b 43" ;;
    2) [ -n "$ctrl" ] && key=00 || key=32 ;;
    [A-Z]) key=$(printf '%02x' $(($(printf '%d' "'$chord") - (${ctrl:-0} ? 64 : -32)))) ;;
    *) echo "?"; return ;;
  esac
  echo "$alt$key"
}

# The rows of the table: "key|chord or chord".
rows=()
while IFS= read -r line; do
  rows+=("$line")
done < <(awk -F'|' '/^\| key \| press instead \|/ { on = 1; next }
  on && /^\|---/ { next }
  on && /^\|/ { gsub(/^ +| +$/, "", $2); gsub(/^ +| +$/, "", $3); print $2 "|" $3; next }
  on { exit }' "$README")
((${#rows[@]} >= 5)) || { echo "FAIL: the key table was not found in $README"; exit 1; }

keep_server

cat > "$WORK/run.sh" <<RUN
printf '\033]2;BEFORE\007'
sleep 0.3
"$PEL" --keys
echo "EXIT:\$?"
sleep 60
RUN

title() { tm display -p -t t '#{pane_title}'; }
# Waits (up to PATIENCE_MS) for the window title to read $1.
expect_title() {
  local start
  start=$(now_ms)
  until [ "$(title)" = "$1" ]; do
    (($(now_ms) - start > PATIENCE_MS)) && fail "$2: the window title is '$(title)', not '$1'"
    sleep 0.02
  done
}

# Sends a chord: tmux's own key for it, or in "linux" mode the bytes a
# console sends for it.
send_chord() {
  local mode=$1 chord=$2 sent
  if [ "$mode" = linux ]; then
    sent=$(console_bytes "$chord")
    [ "$sent" != "?" ] || fail "the chord $chord has no console bytes in this test"
    settle
    # shellcheck disable=SC2086  # the bytes are words
    tm send-keys -t t -H $sent
  else
    sent=$(tmux_name "$chord")
    [ "$sent" != "?" ] || fail "the chord $chord cannot be sent by this test"
    press "$sent"
  fi
}

# Runs the table in tmux with its extended-keys option "off" or "always",
# or ("linux") with TERM=linux and the bytes a Linux console sends.
run_table() {
  local mode=$1 n=0 row key chords chord code
  tm kill-session -t t >/dev/null 2>&1
  if [ "$mode" = linux ]; then
    tm set -s extended-keys off
    tm new-session -d -s t -x 80 -y 25 "TERM=linux sh $WORK/run.sh" || fail "tmux did not start"
  else
    tm set -s extended-keys "$mode"
    tm new-session -d -s t -x 80 -y 25 "sh $WORK/run.sh" || fail "tmux did not start"
  fi
  wait_for "K E Y    C O D E S" || fail "the key code screen did not come up ($mode)"
  [ "$mode" = linux ] || expect_title PELMORIN "while the program runs"
  for row in "${rows[@]}"; do
    key=${row%%|*}
    chords=${row#*|}
    code=${code_of[$key]:-}
    [ -n "$code" ] || fail "the README's key table has a key this test does not know: $key"
    while [ -n "$chords" ]; do
      chord=${chords%% or *}
      [ "$chord" = "$chords" ] && chords="" || chords=${chords#* or }
      if [ "$code" = scroll ]; then
        send_chord "$mode" "$chord"
        wait_for "Locks: num caps SCROLL" 2000 || fail "$chord did not switch Scroll Lock on ($mode)"
        [ "$mode" = linux ] || expect_title "PELMORIN (Scroll Lock)" "with Scroll Lock on"
        send_chord "$mode" "$chord"
        wait_for "Locks: num caps scroll" 2000 || fail "$chord did not switch Scroll Lock off ($mode)"
        [ "$mode" = linux ] || expect_title PELMORIN "with Scroll Lock off again"
      else
        n=$((n + 1))
        send_chord "$mode" "$chord"
        wait_for "^║ +$n +$code " 3000 || fail "$chord for $key: expected code $code on line $n ($mode)"
      fi
    done
  done
  # The keypad, which tmux sends in its application form (ESC O p for
  # keypad 0): every key the digit or point it types.
  local kp kp_keys=(0:48 1:49 2:50 3:51 4:52 5:53 6:54 7:55 8:56 9:57 .:46)
  [ "$mode" = linux ] && kp_keys=()
  for kp in "${kp_keys[@]}"; do
    n=$((n + 1))
    press "KP${kp%%:*}"
    wait_for "^║ +$n +${kp#*:} " 3000 || fail "KP${kp%%:*}: expected code ${kp#*:} on line $n ($mode)"
  done
  if [ "$mode" = linux ]; then
    # The Linux console is asked for bracketed paste too (tmux brackets a
    # paste only where the program asked for it): pasted text where no
    # field is open gives no key: the Escape after it is the next key.
    settle
    tm set-buffer -- "xyz"
    tm paste-buffer -p -t t
    press Escape
    wait_for "^║ +$((n + 1)) +1 " 3000 || fail "text pasted on a TERM=linux terminal came as keys"
  else
    press Escape
  fi
  press Escape
  wait_for "^EXIT:0" 5000 || fail "Escape twice did not end the program"
  [ "$mode" = linux ] || expect_title BEFORE "after the program"
}

run_table off
run_table always
run_table linux
echo "PASS"
