#!/usr/bin/env bash
# Keys pressed on the keyboard through the X server (xdotool) into real
# terminals under Xvfb: every chord of the README's key table and Alt+A in
# xterm, in kitty, in tmux inside kitty and in tmux inside an xterm, there both with
# tmux's passthrough allowed and without it (Escape then the key, and the
# one-time note that Alt arrives as accented letters); and the window-size
# request, which an xterm that allows window operations honours (and gets
# its own size back at the end) and one that does not refuses (the
# request to make the window larger). Skipped (77) where Xvfb, xterm or
# xdotool is not installed; kitty's part alone where kitty cannot start.
#   bash terminal_real.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
README="$(dirname "$0")/../../README.md"
PANE=t
. "$(dirname "$0")/support/tmux.sh"
. "$(dirname "$0")/support/xserver.sh"

# The key code screen, then the size of the window while it runs (once
# the script has seen the screen come up and asks for it) and after (once
# the terminal has given the window another size, or after ten seconds).
cat >"$WORK/run.sh" <<RUN
(for _ in \$(seq 600); do [ -e "$WORK/ask-size" ] && break; sleep 0.05; done
  stty size </dev/tty >"$WORK/size-during") &
'$program' --keys
echo "EXIT:\$?"
for _ in \$(seq 200); do [ "\$(stty size)" != "25 80" ] && break; sleep 0.05; done
stty size >"$WORK/size-after"
sleep 30
RUN

declare -A code_of=(
  ["Ctrl+I"]=1447 ["Ctrl+M"]=1474 ["Ctrl+Enter"]=1452 ["Ctrl+Backspace"]=1438
  ["Ctrl+2"]=1427 ["Print Screen"]=455 ["Scroll Lock on/off"]=scroll
  ["Shift+Ins"]=994 ["Shift+Tab"]=927 ["Ctrl+Left"]=1539 ["Ctrl+Right"]=1540
)
readme_chord_rows "$README"

# Presses every chord of the table ("direct", or "escape": Escape then the
# key for Alt) and Alt+A, and checks the code each gives; then ends the
# program with Escape twice.
run_table() {
  local where=$1 form=$2 n=${3:-0} row key chords chord code
  for row in "${rows[@]}"; do
    key=${row%%|*}
    chords=${row#*|}
    code=${code_of[$key]:-}
    [ -n "$code" ] || fail "the README's key table has a key this test does not know: $key"
    while [ -n "$chords" ]; do
      chord=${chords%% or *}
      [ "$chord" = "$chords" ] && chords="" || chords=${chords#* or }
      # shellcheck disable=SC2046  # a chord may be two presses
      if [ "$code" = scroll ]; then
        key $(xdotool_keys "$chord" "$form")
        wait_for "Locks: num caps SCROLL" 3000 || fail "$where: $chord did not switch Scroll Lock on"
        key $(xdotool_keys "$chord" "$form")
        wait_for "Locks: num caps scroll" 3000 || fail "$where: $chord did not switch Scroll Lock off"
      else
        n=$((n + 1))
        key $(xdotool_keys "$chord" "$form")
        wait_for "^║ +$n +$code " 3000 || fail "$where: $chord for $key, expected code $code on line $n"
      fi
    done
  done
  n=$((n + 1))
  # shellcheck disable=SC2046
  key $(xdotool_keys "Alt+A" "$form")
  wait_for "^║ +$n +301 " 3000 || fail "$where: Alt+A did not give 301 on line $n"
  key Escape
  key Escape
  wait_for "^EXIT:0" 5000 || fail "$where: Escape twice did not end the program"
}

# xterm allowing window operations, opened at 80x24: the window grows to
# 25 rows while the program runs and is 24 rows again after it.
VIEW=xterm
xterm_with 80x24 -xrm 'XTerm*allowWindowOps: true' -e sh "$WORK/run.sh" || fail "xterm did not start"
wait_for "K E Y    C O D E S" 5000 || fail "xterm: the window did not grow to show the screen"
: >"$WORK/ask-size"
run_table xterm direct
[ "$(cat "$WORK/size-during" 2>/dev/null)" = "25 80" ] ||
  fail "xterm: the window was $(cat "$WORK/size-during" 2>/dev/null) while the program ran, not 25 80"
start=$(now_ms)
until [ -s "$WORK/size-after" ] || (($(now_ms) - start > PATIENCE_MS)); do sleep 0.05; done
[ "$(cat "$WORK/size-after" 2>/dev/null)" = "24 80" ] ||
  fail "xterm: the window is $(cat "$WORK/size-after" 2>/dev/null) after the program, not 24 80 again"
end_terminal

# xterm as it comes refuses the request: the program asks for a larger window.
xterm_with 80x24 -e sh "$WORK/run.sh" || fail "xterm did not start"
wait_for "Please make this window larger" 5000 || fail "xterm without window operations: no request for a larger window"
end_terminal

# tmux inside xterm, with tmux as it comes: Alt+A arrives as "á" (code
# 160) and the bottom row says once what to do; Escape then the key works.
VIEW=tmux
printf 'set -g status off\n' >"$WORK/tmux.conf"
xterm_with 80x25 -e tmux -L "$SOCK" -f "$WORK/tmux.conf" new-session -s t "sh $WORK/run.sh" ||
  fail "xterm with tmux did not start"
wait_for "K E Y    C O D E S" 5000 || fail "tmux inside xterm: the key code screen did not come up"
key alt+a
wait_for "^║ +1 +160 " 3000 || fail "tmux inside xterm: Alt+A did not arrive as á"
wait_for "Alt arrives as accents here" 3000 || fail "tmux inside xterm: no note about Alt arriving as accents"
run_table "tmux inside xterm" escape 1
tm kill-server >/dev/null 2>&1
end_terminal

# With tmux's passthrough allowed the outer xterm is asked to send Alt as
# Escape, and the table holds as it is.
printf 'set -g status off\nset -g allow-passthrough on\n' >"$WORK/tmux.conf"
xterm_with 80x25 -e tmux -L "$SOCK" -f "$WORK/tmux.conf" new-session -s t "sh $WORK/run.sh" ||
  fail "xterm with tmux did not start"
wait_for "K E Y    C O D E S" 5000 || fail "tmux inside xterm (passthrough): the key code screen did not come up"
run_table "tmux inside xterm with passthrough" direct
tm kill-server >/dev/null 2>&1
end_terminal

# kitty, 80x25.
if command -v kitty >/dev/null 2>&1; then
  VIEW=kitty
  if kitty_with sh "$WORK/run.sh" &&
    wait_for "K E Y    C O D E S" 10000; then
    run_table kitty direct
    end_terminal
    # tmux inside kitty, which sends Alt as Escape itself.
    VIEW=tmux
    printf 'set -g status off\n' >"$WORK/tmux.conf"
    start_terminal kitty -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no \
      -o window_padding_width=0 tmux -L "$SOCK" -f "$WORK/tmux.conf" new-session -s t "sh $WORK/run.sh" ||
      fail "kitty with tmux did not start"
    wait_for "K E Y    C O D E S" 10000 || fail "tmux inside kitty: the key code screen did not come up"
    run_table "tmux inside kitty" direct
    tm kill-server >/dev/null 2>&1
    end_terminal
  else
    echo "kitty could not start here: its part is skipped"
  fi
else
  echo "kitty is not installed: its part is skipped"
fi
echo "PASS"
