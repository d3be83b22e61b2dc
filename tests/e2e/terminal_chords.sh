#!/usr/bin/env bash
# Every chord of the README's key table, sent through tmux as a terminal
# sends it, gives the key it stands for, and the keypad keys give their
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
    ?) name+=${chord,,} ;;
    *) echo "?"; return ;;
  esac
  echo "$name"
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
# Waits up to two seconds for the window title to read $1.
expect_title() {
  local start
  start=$(now_ms)
  until [ "$(title)" = "$1" ]; do
    (($(now_ms) - start > 2000)) && fail "$2: the window title is '$(title)', not '$1'"
    sleep 0.02
  done
}

run_table() {
  local mode=$1 n=0 row key chords chord name code
  tm kill-session -t t >/dev/null 2>&1
  tm set -s extended-keys "$mode"
  tm new-session -d -s t -x 80 -y 25 "sh $WORK/run.sh" || fail "tmux did not start"
  wait_for "K E Y    C O D E S" || fail "the key code screen did not come up (extended keys $mode)"
  expect_title PELMORIN "while the program runs"
  for row in "${rows[@]}"; do
    key=${row%%|*}
    chords=${row#*|}
    code=${code_of[$key]:-}
    [ -n "$code" ] || fail "the README's key table has a key this test does not know: $key"
    while [ -n "$chords" ]; do
      chord=${chords%% or *}
      [ "$chord" = "$chords" ] && chords="" || chords=${chords#* or }
      name=$(tmux_name "$chord")
      [ "$name" != "?" ] || fail "the chord $chord cannot be sent by this test"
      if [ "$code" = scroll ]; then
        press "$name"
        wait_for "Locks: num caps SCROLL" 2000 || fail "$chord did not switch Scroll Lock on (extended keys $mode)"
        expect_title "PELMORIN (Scroll Lock)" "with Scroll Lock on"
        press "$name"
        wait_for "Locks: num caps scroll" 2000 || fail "$chord did not switch Scroll Lock off (extended keys $mode)"
        expect_title PELMORIN "with Scroll Lock off again"
      else
        n=$((n + 1))
        press "$name"
        wait_for "^║ +$n +$code " 3000 ||
          fail "$chord for $key: expected code $code on line $n (extended keys $mode)"
      fi
    done
  done
  # The keypad, which tmux sends in its application form (ESC O p for
  # keypad 0): every key the digit or point it types.
  local kp
  for kp in 0:48 1:49 2:50 3:51 4:52 5:53 6:54 7:55 8:56 9:57 .:46; do
    n=$((n + 1))
    press "KP${kp%%:*}"
    wait_for "^║ +$n +${kp#*:} " 3000 || fail "KP${kp%%:*}: expected code ${kp#*:} on line $n (extended keys $mode)"
  done
  press Escape
  press Escape
  wait_for "^EXIT:0" 5000 || fail "Escape twice did not end the program"
  expect_title BEFORE "after the program"
}

run_table off
run_table always
echo "PASS"
