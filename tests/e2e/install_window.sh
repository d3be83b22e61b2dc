#!/usr/bin/env bash
# The installed window launcher with a real xterm under Xvfb, as the
# desktop entry starts it: the xterm opens at 80 columns by 25 rows (its
# window is as large as an xterm told -geometry 80x25, and the program
# shows its title screen, not the request to make the window larger, in
# an xterm that refuses to be resized), with the installed program in the
# teacher's new ~/pelmorin. Skipped (77) where Xvfb, xterm or xdotool is
# not installed.
#   bash install_window.sh <path of pelmorin> <build directory>
set -u
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
. "$(dirname "$0")/support/xserver.sh"

prefix="$WORK/prefix"
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "cmake --install failed"; }
launcher="$prefix/libexec/pelmorin/pelmorin-window"

# The teacher's terminal: xterm, which prints its screen to a file on a
# key, named by TERMINAL as "xterm" so that the launcher gives it xterm's
# words.
real_xterm=$(command -v xterm)
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xterm" <<XTERM
#!/bin/sh
exec '$real_xterm' -xrm 'XTerm*printFileImmediate: $WORK/dump' -xrm 'XTerm*printModeImmediate: 0' \\
  -xrm 'XTerm*VT100.translations: #override Mod4<Key>F12: print-immediate()' "\$@"
XTERM
chmod +x "$WORK/bin/xterm"

window_of() {  # pid
  timeout 10 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1
}
size_of() {  # window
  xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}

teacher="$WORK/teacher"
mkdir -p "$teacher"
env -u PELDIR -u PELMORIN_DATA HOME="$teacher" TERMINAL="$WORK/bin/xterm" "$launcher" 2>"$WORK/launch.err" &
pids+=($!)
window=$(window_of "${pids[-1]}")
[ -n "$window" ] || fail "no xterm window opened: $(cat "$WORK/launch.err")"
xdotool windowfocus --sync "$window"
start=$(now_ms)
until grep -qF "Press any key to continue..." "$WORK"/dump* 2>/dev/null; do
  (($(now_ms) - start > 10000)) && fail "the title screen never showed: $(cat "$WORK"/dump* 2>/dev/null)"
  rm -f "$WORK"/dump*
  xdotool key super+F12
  sleep 0.2
done
grep -qF "Please make this window larger" "$WORK"/dump* && fail "the window was too small for the program"
start=$(now_ms)
until [ -f "$teacher/pelmorin/PELMORIN.INF" ]; do
  (($(now_ms) - start > 5000)) && fail "the program did not start in a new ~/pelmorin: $(ls -la "$teacher")"
  sleep 0.1
done
opened=$(size_of "$window")

# An xterm told 80x25 itself, for the size in pixels.
"$WORK/bin/xterm" -geometry 80x25 -e sleep 30 &
pids+=($!)
reference=$(window_of "${pids[-1]}")
[ -n "$reference" ] || fail "the reference xterm did not open"
wanted=$(size_of "$reference")
[ -n "$opened" ] && [ "$opened" = "$wanted" ] ||
  fail "the launcher's xterm is $opened pixels, an xterm of 80x25 $wanted"
echo "PASS"
