#!/usr/bin/env bash
# The key matrix: the keys and chords of a UK PC keyboard (letters, digits,
# punctuation, F1-F12, the cursor and editing keys and the keypad, with
# Shift, Ctrl and Alt, and the chords the README gives for keys some
# terminals cannot send) pressed through the X server in xterm, in kitty
# and in tmux inside an xterm (with tmux as it comes and with its
# passthrough allowed), and sent as the bytes the Linux console sends for
# them into a pty that says TERM=linux. The code each key must give comes
# from the program's own key table (the key_codes tool); the code it gave
# is read from the key log of `pelmorin --keys FILE`. Each key is followed
# by a marker key (Ctrl+Alt+Shift with F9-F12, which no PC key gives), so
# that a key the terminal keeps for itself or sends nothing for shows as an
# empty gap: unreachable. A wrong code fails the test unless the README
# names the key as one that set-up cannot tell apart (with a chord for it,
# or saying that no screen gives it an action).
# Prints right / wrong / unreachable per set-up. Skipped (77) where Xvfb,
# xterm or xdotool is not installed; kitty's part alone where kitty cannot
# start.
#   bash key_matrix.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
README="$(dirname "$0")/../../README.md"
PANE=t
. "$(dirname "$0")/support/tmux.sh"
[ -x "$build/key_codes" ] || fail "the key_codes tool is not built in $build"
. "$(dirname "$0")/support/xserver.sh"
readme_chord_rows "$README"

# The keys of the keyboard, named as the program names them. Alt with the
# cursor and editing keys is left to the chords below (the README gives
# Alt+Up for Ctrl+Up), Alt with the function keys the program ignores.
pc_keys=()
for letter in {A..Z}; do pc_keys+=("${letter,,}" "Shift+$letter" "Ctrl+$letter" "Alt+$letter"); done
for digit in 1 2 3 4 5 6 7 8 9 0; do pc_keys+=("$digit" "Shift+$digit" "Alt+$digit"); done
pc_keys+=(Ctrl+2 Ctrl+6)
for mark in - = "[" "]" ";" "'" "\`" "#" "\\" , . /; do pc_keys+=("$mark" "Shift+$mark"); done
pc_keys+=(Ctrl+- "Ctrl+[" "Ctrl+]" "Ctrl+#" "Ctrl+\\")
pc_keys+=(Space Esc Enter Tab Backspace Shift+Tab Ctrl+Enter Ctrl+Backspace)
for fkey in F{1..12}; do pc_keys+=("$fkey" "Shift+$fkey" "Ctrl+$fkey"); done
for edit in Ins Del Home End PgUp PgDn Up Down Left Right; do pc_keys+=("$edit" "Shift+$edit" "Ctrl+$edit"); done
pc_keys+=(KP0 KP1 KP2 KP3 KP4 KP5 KP6 KP7 KP8 KP9 KP. KP+ KP- "KP*" KP/ KPEnter PrtSc)

# The chords, each with the key it stands for: the README's table, and
# Alt with Up, Down, Home, End, PgUp, PgDn and Del for Ctrl with it.
declare -A stands_for=()
chords=()
for row in "${rows[@]}"; do
  for_key=${row%%|*}
  [ "$for_key" = "Scroll Lock on/off" ] && continue  # no code: terminal_real.sh checks the lock
  [ "$for_key" = "Print Screen" ] && for_key=PrtSc
  list=${row#*|}
  while [ -n "$list" ]; do
    chord=${list%% or *}
    [ "$chord" = "$list" ] && list="" || list=${list#* or }
    chords+=("$chord")
    stands_for[$chord]=$for_key
  done
done
[[ $(tr '\n' ' ' <"$README") == *"Alt with Up, Down, Home, End, PgUp, PgDn or Del likewise gives Ctrl with"* ]] ||
  fail "the README no longer gives Alt with the cursor keys for Ctrl with them"
for edit in Up Down Home End PgUp PgDn Del; do
  chords+=("Alt+$edit")
  stands_for[Alt+$edit]=Ctrl+$edit
done

# The expected code of every key, from the program's key table.
declare -A expected=()
keys=()
while IFS=$'\t' read -r name code; do
  [ "$code" = "-" ] && fail "the key table gives no code for $name"
  expected[$name]=$code
done < <(printf '%s\n' "${pc_keys[@]}" "${stands_for[@]}" | sort -u | "$build/key_codes")
for name in "${pc_keys[@]}"; do keys+=("$name"); done
for chord in "${chords[@]}"; do
  # A chord that is a key of its own (Ctrl+J) gives what it stands for.
  [[ " ${pc_keys[*]} " == *" $chord "* ]] || keys+=("$chord")
  expected[$chord]=${expected[${stands_for[$chord]}]}
done

# Keys whose bytes are a lone ESC: the program waits for more before it
# reads Escape, so the marker waits too.
is_lone_escape() { [ "$1" = Esc ] || [ "$1" = "Ctrl+[" ]; }

# What the README says each set-up cannot tell apart, as "set-up @@ keys
# as an extended regular expression @@ the README's words that say so". A wrong
# code for a key matched here is counted but does not fail the test.
documented=(
  "* @@ ^(Shift|Ctrl)\+F([1-9]|1[0-2])$|^Ctrl\+(-|\[|\]|#|\\\\)$ @@ No screen gives an action to Shift or Ctrl with F1-F12"
  "tmux inside xterm @@ ^Alt\+ @@ Without either, Alt+A arrives as \"á\""
  "TERM=linux pty @@ ^(Ctrl|Shift)\+(Up|Down|Left|Right|Home|End|PgUp|PgDn|Ins|Del)$ @@ every Ctrl and Shift cursor key"
  "TERM=linux pty @@ ^Shift\+Tab$ @@ Shift+Tab, Shift+Ins and the Ctrl+F-keys arrive as the plain keys"
  "TERM=linux pty @@ ^Ctrl\+F([1-9]|1[0-2])$ @@ Shift+Tab, Shift+Ins and the Ctrl+F-keys arrive as the plain keys"
)
README_TEXT=$(tr '\n' ' ' <"$README")
# Every set-up: the keys of the README's table, which have chords.
table_keys="^($(for row in "${rows[@]}"; do k=${row%%|*}; [ "$k" = "Print Screen" ] && k=PrtSc; printf '%s|' "$k"; done | sed 's/[+]/\\+/g; s/|$//'))$"
is_documented() {
  local where=$1 name=$2 rule
  [[ $name =~ $table_keys ]] && return 0
  for rule in "${documented[@]}"; do
    rule_where=${rule%% @@ *}
    rule_keys=${rule#* @@ }
    rule_keys=${rule_keys%% @@ *}
    rule_words=${rule##* @@ }
    [ "$rule_where" = "*" ] || [[ $where == "$rule_where"* ]] || continue
    [[ $README_TEXT == *"$rule_words"* ]] || fail "the README no longer says: $rule_words"
    [[ $name =~ $rule_keys ]] && return 0
  done
  return 1
}

# The bytes the Linux console sends for a key with its own keymap and the
# UK layout's characters, as hex words for tmux's send-keys -H; empty for
# one the console keeps for itself. Alt is an ESC before the key (which is
# also Escape pressed before the key, the way over such a link).
console_bytes() {
  local name=$1 alt="" ctrl="" shifted="" k
  while [[ $name =~ ^(Ctrl|Alt|Shift)\+(.+)$ ]]; do
    case ${BASH_REMATCH[1]} in
      Ctrl) ctrl=1 ;;
      Alt) alt="1b " ;;
      Shift) shifted=1 ;;
    esac
    name=${BASH_REMATCH[2]}
  done
  local -A fkey=([F1]="1b 5b 5b 41" [F2]="1b 5b 5b 42" [F3]="1b 5b 5b 43" [F4]="1b 5b 5b 44" [F5]="1b 5b 5b 45"
    [F6]="1b 5b 31 37 7e" [F7]="1b 5b 31 38 7e" [F8]="1b 5b 31 39 7e" [F9]="1b 5b 32 30 7e" [F10]="1b 5b 32 31 7e"
    [F11]="1b 5b 32 33 7e" [F12]="1b 5b 32 34 7e")
  # Shift+F1 and F2 send F11 and F12, Shift+F3 to F10 the strings of F13 to F20.
  local -A shifted_fkey=([F1]="1b 5b 32 33 7e" [F2]="1b 5b 32 34 7e" [F3]="1b 5b 32 35 7e" [F4]="1b 5b 32 36 7e"
    [F5]="1b 5b 32 38 7e" [F6]="1b 5b 32 39 7e" [F7]="1b 5b 33 31 7e" [F8]="1b 5b 33 32 7e" [F9]="1b 5b 33 33 7e"
    [F10]="1b 5b 33 34 7e" [F11]="1b 5b 32 33 7e" [F12]="1b 5b 32 34 7e")
  local -A edit=([Up]="1b 5b 41" [Down]="1b 5b 42" [Right]="1b 5b 43" [Left]="1b 5b 44" [Home]="1b 5b 31 7e"
    [Ins]="1b 5b 32 7e" [Del]="1b 5b 33 7e" [End]="1b 5b 34 7e" [PgUp]="1b 5b 35 7e" [PgDn]="1b 5b 36 7e")
  # The keypad in its application mode, which the program asks for.
  local -A keypad=([KP0]=70 [KP1]=71 [KP2]=72 [KP3]=73 [KP4]=74 [KP5]=75 [KP6]=76 [KP7]=77 [KP8]=78 [KP9]=79
    [KP.]=6e [KP+]=6c [KP-]=53 ["KP*"]=52 [KP/]=51 [KPEnter]=4d)
  # The UK layout's shifted marks and digits, in UTF-8.
  local -A shift_of=([1]=21 [2]=22 [3]="c2 a3" [4]=24 [5]=25 [6]=5e [7]=26 [8]=2a [9]=28 [0]=29 [-]=5f [=]=2b
    ["["]=7b ["]"]=7d [";"]=3a ["'"]=40 ["\`"]="c2 ac" ["#"]=7e ["\\"]=7c [,]=3c [.]=3e [/]=3f)
  local -A ctrl_of=([2]=00 [6]=1e [-]=1f ["["]=1b ["]"]=1d ["#"]=1c ["\\"]=1c)
  if [ -n "${fkey[$name]:-}" ]; then
    [ -n "$alt" ] && return  # Alt+F-keys switch consoles
    [ -n "$shifted" ] && k=${shifted_fkey[$name]} || k=${fkey[$name]}
  elif [ -n "${edit[$name]:-}" ]; then
    # Shift+PgUp and Shift+PgDn scroll the console.
    [ -n "$shifted" ] && [[ $name == PgUp || $name == PgDn ]] && return
    k=${edit[$name]}
  elif [ -n "${keypad[$name]:-}" ]; then
    k="1b 4f ${keypad[$name]}"
  else
    case $name in
      Space) k=20 ;;
      Esc) k=1b ;;
      Enter) k=0d ;;
      Tab) k=09 ;;
      Backspace) [ -n "$ctrl" ] && k=08 || k=7f ;;
      PrtSc) k=1c ;;  # the console's keymap gives Print Screen Ctrl+backslash
      [A-Z])
        if [ -n "$ctrl" ]; then
          k=$(printf '%02x' $(($(printf '%d' "'$name") - 64)))
        elif [ -n "$shifted" ] && [ -z "$alt" ]; then
          k=$(printf '%02x' "'$name")
        else
          k=$(printf '%02x' "'${name,,}")
        fi
        ;;
      ?)
        if [ -n "$ctrl" ]; then
          k=${ctrl_of[$name]:-$(printf '%02x' "'$name")}
        elif [ -n "$shifted" ]; then
          k=${shift_of[$name]}
        else
          k=$(printf '%02x' "'$name")
        fi
        ;;
      *) fail "no console bytes for $1" ;;
    esac
  fi
  echo "$alt$k"
}

# The markers, Ctrl+Alt+Shift with F9 to F12 in turn (key n is followed
# by marker n mod 4), so that a marker a key's bytes swallowed shows where
# it was lost instead of shifting every key after it.
MARKS=(ctrl+alt+shift+F9 ctrl+alt+shift+F10 ctrl+alt+shift+F11 ctrl+alt+shift+F12)
MARK_BYTES=("1b 5b 32 30 3b 38 7e" "1b 5b 32 31 3b 38 7e" "1b 5b 32 33 3b 38 7e" "1b 5b 32 34 3b 38 7e")
# The marker a line of the key log is (0-3, by the scan code F9 to F12 have
# with Alt, with Ctrl, Alt and Shift in the flags, the lock bits aside), or
# nothing.
mark_of() {
  [[ $2 == ?E ]] || return
  case $1 in 112) echo 0 ;; 113) echo 1 ;; 139) echo 2 ;; 140) echo 3 ;; esac
}
count_marks() { awk -F'\t' '$4 ~ /E$/ && ($3 == 112 || $3 == 113 || $3 == 139 || $3 == 140) { n++ } END { print n + 0 }' "$LOG" 2>/dev/null; }
# Waits until the log holds `want` markers, or until it has stopped growing
# for five seconds (a marker lost is found by the tally; a loaded machine
# can hold the program up for a second or more).
wait_marks() {
  local want=$1 start last=-1 count
  start=$(now_ms)
  until count=$(count_marks); ((count >= want)); do
    if ((count != last)); then
      last=$count
      start=$(now_ms)
    elif (($(now_ms) - start > 5000)); then
      return
    fi
    sleep 0.05
  done
}
log_lines() { wc -l <"$LOG" 2>/dev/null || echo 0; }
# After a lone Escape: the program's wait for the rest of a sequence, and
# then until the program has logged the key (up to five seconds), so that
# the marker after it is not read as a sequence with it on a loaded machine.
escape_gap() {
  local before=$1 start
  sleep "$ESCAPE_GAP"
  start=$(now_ms)
  while (($(log_lines) <= before)) && (($(now_ms) - start < 5000)); do sleep 0.02; done
}

# Presses every key, each followed by the marker: through the X server
# (form "x") or as console bytes into the pane (form "linux"), in batches.
press_all() {
  local form=$1 name batch=() sent=0 bytes lines
  flush() {
    # shellcheck disable=SC2068  # a key may be two presses
    ((${#batch[@]})) && xdotool key --delay 3 ${batch[@]}
    batch=()
    wait_marks "$sent"
  }
  for name in "${keys[@]}"; do
    if [ "$form" = x ]; then
      if [ -z "$(xdotool_keys "$name")" ]; then
        # Not pressable here: counted apart, the marker alone is sent.
        batch+=("${MARKS[sent % 4]}")
        sent=$((sent + 1))
        continue
      fi
      if is_lone_escape "$name"; then
        flush
        lines=$(log_lines)
        xdotool key "$(xdotool_keys "$name")"
        escape_gap "$lines"
        xdotool key "${MARKS[sent % 4]}"
        sent=$((sent + 1))
        wait_marks "$sent"
        continue
      fi
      batch+=("$(xdotool_keys "$name")" "${MARKS[sent % 4]}")
      # tmux takes its prefix key, and the key after it, for itself.
      [ "$name" = "$PREFIX_KEY" ] && batch+=("${MARKS[sent % 4]}")
      sent=$((sent + 1))
      ((${#batch[@]} >= 60)) && flush
    else
      bytes=$(console_bytes "$name")
      is_lone_escape "$name" && wait_marks "$sent"  # the keys before it all logged
      lines=$(log_lines)
      # shellcheck disable=SC2086  # the bytes are words
      [ -n "$bytes" ] && tm send-keys -t t -H $bytes
      is_lone_escape "$name" && escape_gap "$lines"
      # shellcheck disable=SC2086
      tm send-keys -t t -H ${MARK_BYTES[sent % 4]}
      sent=$((sent + 1))
      ((sent % 20 == 0)) && wait_marks "$sent"
    fi
  done
  [ "$form" = x ] && flush
  wait_marks "$sent"
}

# Reads the log into the code each key gave (the codes between its
# marker and the one before, joined by commas; empty for none) and
# counts, printing the wrong and unreachable keys.
failures=0
tally() {
  local where=$1 form=$2 i=0 got name right=0 wrong=0 excused=0 unreachable=0 unpressed=0 line
  local -a gave=()
  local current="" mark n=0 k
  while IFS=$'\t' read -r code ch scan flags rest; do
    mark=$(mark_of "$scan" "$flags")
    if [ -z "$mark" ]; then
      current+="${current:+,}$code"
      continue
    fi
    # Markers lost before this one (a key's bytes swallowed the marker
    # after them): when what came ends with the codes the keys after it
    # should give, those are theirs and the rest the first key's; else
    # the keys up to this marker share what came.
    k=$((n + (mark - n % 4 + 4) % 4))
    if ((k > n)); then
      local tail="" j
      for ((j = n + 1; j <= k; j++)); do tail+=",${expected[${keys[j]}]}"; done
      if [[ ,$current == *"$tail" ]]; then
        local head=${current%"${tail#,}"}
        gave[n]="${head%,}+lost marker"
        for ((j = n + 1; j <= k; j++)); do gave[j]=${expected[${keys[j]}]}; done
        n=$((k + 1))
      else
        while ((n <= k)); do
          gave[n]="$current+lost marker"
          n=$((n + 1))
        done
      fi
    else
      gave[n]=$current
      n=$((n + 1))
    fi
    current=""
  done <"$LOG"
  line=""
  for name in "${keys[@]}"; do
    got=${gave[$i]:-}
    i=$((i + 1))
    if [ "$form" = x ] && [ -z "$(xdotool_keys "$name")" ]; then
      unpressed=$((unpressed + 1))
      continue
    fi
    if [ -z "$got" ]; then
      unreachable=$((unreachable + 1))
      line+=" $name(none)"
    elif [ "$got" = "${expected[$name]}" ]; then
      right=$((right + 1))
    else
      wrong=$((wrong + 1))
      if is_documented "$where" "$name"; then
        excused=$((excused + 1))
        line+=" $name=$got"
      else
        line+=" $name=$got!"
        failures=$((failures + 1))
      fi
    fi
  done
  printf '%-34s %3d right / %3d wrong (%d named in the README) / %3d unreachable of %d%s\n' \
    "$where:" "$right" "$wrong" "$excused" "$unreachable" $((${#keys[@]} - unpressed)) \
    "$( ((unpressed)) && echo " ($unpressed not pressable here)")"
  [ -n "$line" ] && echo "   not right:$line" | fold -s -w 120 | sed '2,$s/^/   /'
}

# The key code screen with its key log, then the exit status.
cat >"$WORK/run.sh" <<RUN
'$program' --keys "\$1"
echo "EXIT:\$?"
sleep 30
RUN

# Runs one set-up: waits for the key code screen, checks that the markers
# reach the program, presses every key and counts.
run_setup() {
  where=$1
  form=$2
  wait_for "K E Y    C O D E S" 10000 || fail "$where: the key code screen did not come up"
  local m
  for m in 0 1 2 3; do
    # shellcheck disable=SC2086
    [ "$form" = x ] && xdotool key "${MARKS[m]}" || tm send-keys -t t -H ${MARK_BYTES[m]}
  done
  wait_marks 4
  (($(count_marks) == 4)) || fail "$where: the markers do not all reach the program"
  local before=$failures
  : >"$LOG"
  press_all "$form"
  tally "$where" "$form"
  # A wrong code that a loaded machine's timing made (a key's bytes split
  # or late) does not come twice: the keys are pressed once more, and a
  # wrong code then is the program's or the terminal's.
  if ((failures > before)); then
    echo "   $where: pressing every key once more"
    failures=$before
    : >"$LOG"
    press_all "$form"
    tally "$where" "$form"
  fi
}

# The set-ups. KEY_MATRIX_ONLY (an extended regular expression) runs only
# those whose names match, for a look at one terminal.
setup() {
  [[ $1 =~ ${KEY_MATRIX_ONLY:-.} ]] || return 1
  LOG=$WORK/log-$((++logs))
}
logs=0

ESCAPE_GAP=0.3  # the program's own wait for the rest of a sequence, and more
PREFIX_KEY=""
if setup xterm; then
  VIEW=xterm
  xterm_with 80x25 -e sh "$WORK/run.sh" "$LOG" || fail "xterm did not start"
  run_setup xterm x
  end_terminal
fi
if setup kitty; then
  VIEW=kitty
  if kitty_with sh "$WORK/run.sh" "$LOG" && wait_for "K E Y    C O D E S" 10000; then
      run_setup kitty x
    end_terminal
  else
    echo "kitty:                             skipped (kitty cannot start here)"
  fi
fi
# tmux inside xterm, tmux as it comes and with passthrough allowed.
VIEW=tmux
ESCAPE_GAP=0.8  # tmux's escape-time, then the program's
PREFIX_KEY=Ctrl+B
for conf in "" "set -g allow-passthrough on"; do
  setup "tmux inside xterm${conf:+ (passthrough)}" || continue
  printf 'set -g status off\n%s\n' "$conf" >"$WORK/tmux.conf"
  xterm_with 80x25 -e tmux -L "$SOCK" -f "$WORK/tmux.conf" new-session -s t "sh $WORK/run.sh $LOG" ||
    fail "xterm with tmux did not start"
  run_setup "tmux inside xterm${conf:+ (passthrough)}" x
  tm kill-server >/dev/null 2>&1
  end_terminal
done
# A pty that says TERM=linux: the Linux console's bytes, no modifier state.
PREFIX_KEY=""
if setup "TERM=linux pty"; then
  for try in 1 2 3; do  # the server of the set-up before may still be going
    tm new-session -d -s t -x 80 -y 25 "TERM=linux sh $WORK/run.sh $LOG" 2>/dev/null && break
    ((try == 3)) && fail "tmux did not start"
    sleep 0.5
  done
  run_setup "TERM=linux pty" linux
  tm kill-server >/dev/null 2>&1
fi

((failures == 0)) || { echo "FAIL: $failures wrong codes the README does not name (marked !)"; exit 1; }
echo "PASS"
