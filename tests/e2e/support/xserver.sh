# Sourced by the end-to-end scripts that press keys through an X server
# into real terminals, after support/tmux.sh: a virtual X server with the
# UK keymap, terminals started on it with the keyboard given to their
# window, and what each terminal shows. Exits 77 (skipped) where Xvfb,
# xterm or xdotool is not installed.
for tool in Xvfb xterm xdotool; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "SKIP: $tool is not installed (scripts/deps.sh test installs it)"; exit 77; }
done

pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  cleanup
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" 2>/dev/null &
pids+=($!)
start=$(now_ms)
until [ -s "$WORK/display" ]; do
  (($(now_ms) - start > PATIENCE_MS)) && { echo "FAIL: Xvfb did not start"; exit 1; }
  sleep 0.05
done
export DISPLAY=":$(head -1 "$WORK/display")"

# The UK characters the US keymap lacks (£, ¬) are given keys of their
# own before any terminal starts. Without them xdotool binds a spare key
# for each press and takes it back at once, and a terminal that reads the
# changed keymap late (kitty under load) sees the spare key's old meaning.
# The keys taken are empty ones with a real key's name in the server's
# keymap (not a bare number such as <I230>, which kitty ignores); the
# server is started with -noreset so that it keeps them when no client is
# connected.
if command -v xmodmap >/dev/null 2>&1 && command -v xkbcomp >/dev/null 2>&1; then
  spare=($({
    xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -n 's/^ *<\([A-Z][A-Z0-9]*\)> = \([0-9]*\);.*/named \2 \1/p'
    xmodmap -pke | awk 'NF == 3 { print "empty", $2 }'
  } | awk '$1 == "named" && $3 !~ /^I[0-9]+$/ { named[$2] = 1 } $1 == "empty" && named[$2] { print $2 }' | head -2))
  [ "${#spare[@]}" = 2 ] &&
    xmodmap -e "keycode ${spare[0]} = sterling sterling" -e "keycode ${spare[1]} = notsign notsign"
fi

# What the terminal shows: tmux's pane, kitty's text, or xterm's screen
# printed to a file by a key bound to its print-immediate action.
VIEW=tmux
screen() {
  case $VIEW in
    tmux) tm capture-pane -p -t "$PANE" 2>/dev/null ;;
    kitty) kitty @ --to "unix:$WORK/kitty.sock" get-text 2>/dev/null ;;
    xterm)
      # xterm writes the file when it gets to the key: wait for it (a
      # loaded machine can take longer than any fixed pause), then a
      # moment more for the writing to end.
      local start
      rm -f "$WORK"/dump*
      xdotool key super+F12
      start=$(now_ms)
      until compgen -G "$WORK/dump*" >/dev/null || (($(now_ms) - start > 5000)); do sleep 0.02; done
      sleep 0.05
      cat "$WORK"/dump* 2>/dev/null
      ;;
  esac
}

# Starts a terminal (the command and its words) and gives its window the
# keyboard; returns 1 when no window came up. A terminal can take seconds to
# map its window on a loaded machine (kitty draws through a software GL), so
# a start that shows no window is ended and tried again, up to three times;
# what the terminal said on its last try is printed when all three fail.
start_terminal() {
  local pid window try
  for try in 1 2 3; do
    rm -f "$WORK"/size-* "$WORK/kitty.sock"
    "$@" 2>"$WORK/terminal-stderr" &
    pid=$!
    pids+=("$pid")
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    if [ -n "$window" ]; then
      xdotool windowfocus --sync "$window"
      return 0
    fi
    end_terminal
  done
  echo "no window came up for: $*"
  sed 's/^/  terminal: /' "$WORK/terminal-stderr" | tail -20
  return 1
}
xterm_with() {  # geometry, then more xterm words
  local geometry=$1
  shift
  start_terminal xterm -geometry "$geometry" -xrm "XTerm*printFileImmediate: $WORK/dump" \
    -xrm 'XTerm*printModeImmediate: 0' -xrm 'XTerm*VT100.translations: #override Mod4<Key>F12: print-immediate()' "$@"
}
# kitty at 80x25 running the command given, with remote control for its
# text; returns 1 where kitty is not installed or cannot start.
kitty_with() {
  command -v kitty >/dev/null 2>&1 || return 1
  start_terminal kitty -o allow_remote_control=yes --listen-on "unix:$WORK/kitty.sock" \
    -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no \
    -o placement_strategy=top-left -o window_padding_width=0 "$@"
}
# Whether process $1 has ended (gone, or a zombie not yet reaped).
ended() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -z "$state" ] || [ "$state" = Z ]
}
# Ends the terminal started last and waits (up to 5 s) until it has gone,
# so that the next one starts on a quiet server.
end_terminal() {
  local pid=${pids[-1]} start
  kill "$pid" 2>/dev/null || return 0
  start=$(now_ms)
  until ended "$pid" || (($(now_ms) - start > 5000)); do sleep 0.05; done
  ended "$pid" && wait "$pid" 2>/dev/null
  return 0
}

key() {
  sleep 0.15
  xdotool key "$@"
}

# The xdotool name of a key as the program names it ("Ctrl+Alt+I" ->
# "ctrl+alt+i", "PgUp" -> "Prior", "KP0" -> "KP_0", the keypad with Num
# Lock on); with "escape", Alt becomes Escape pressed before the
# key ("Escape ctrl+i"). The X server's keymap is the US one (a virtual
# server keeps the keymap of its test keyboard), so Shift with a digit or
# a mark is pressed as the character the UK layout gives ("Shift+3" ->
# "sterling"), and Ctrl with the UK hash key cannot be pressed (empty).
xdotool_keys() {
  local chord=$1 form=${2:-direct} mods="" first=""
  local -A uk_shifted=([1]=exclam [2]=quotedbl [3]=sterling [4]=dollar [5]=percent [6]=asciicircum
    [7]=ampersand [8]=asterisk [9]=parenleft [0]=parenright [-]=underscore [=]=plus ["["]=braceleft
    ["]"]=braceright [";"]=colon ["'"]=at ["\`"]=notsign ["#"]=asciitilde ["\\"]=bar [,]=less [.]=greater
    [/]=question)
  while [[ $chord =~ ^(Ctrl|Alt|Shift)\+(.+)$ ]]; do
    case ${BASH_REMATCH[1]} in
      Ctrl) mods+="ctrl+" ;;
      Alt) [ "$form" = escape ] && first="Escape " || mods+="alt+" ;;
      Shift)
        if [ -n "${uk_shifted[${BASH_REMATCH[2]}]:-}" ]; then
          echo "$mods${uk_shifted[${BASH_REMATCH[2]}]}"
          return
        fi
        mods+="shift+"
        ;;
    esac
    chord=${BASH_REMATCH[2]}
  done
  [ "$mods$chord" = "ctrl+#" ] && return
  case $chord in
    Backspace) chord=BackSpace ;;
    Enter) chord=Return ;;
    Esc) chord=Escape ;;
    Space) chord=space ;;
    Ins) chord=Insert ;;
    Del) chord=Delete ;;
    PgUp) chord=Prior ;;
    PgDn) chord=Next ;;
    PrtSc | "Print Screen") chord=Print ;;
    KP[0-9]) chord=KP_${chord#KP} ;;
    KP.) chord=KP_Decimal ;;
    KP+) chord=KP_Add ;; KP-) chord=KP_Subtract ;; KP\*) chord=KP_Multiply ;; KP/) chord=KP_Divide ;;
    KPEnter) chord=KP_Enter ;;
    -) chord=minus ;; =) chord=equal ;; "[") chord=bracketleft ;; "]") chord=bracketright ;;
    ";") chord=semicolon ;; "'") chord=apostrophe ;; "\`") chord=grave ;; "#") chord=numbersign ;;
    "\\") chord=backslash ;; ,) chord=comma ;; .) chord=period ;; /) chord=slash ;;
    Left | Right | Up | Down | Home | End | Tab | F[0-9] | F1[0-2]) ;;
    *) chord=${chord,,} ;;
  esac
  echo "$first$mods$chord"
}

# The rows of the README's key table, "key|chord or chord", in `rows`.
readme_chord_rows() {
  rows=()
  local line
  while IFS= read -r line; do rows+=("$line"); done < <(awk -F'|' '/^\| key \| press instead \|/ { on = 1; next }
    on && /^\|---/ { next }
    on && /^\|/ { gsub(/^ +| +$/, "", $2); gsub(/^ +| +$/, "", $3); print $2 "|" $3; next }
    on { exit }' "$1")
  ((${#rows[@]} >= 5)) || fail "the key table was not found in $1"
}
