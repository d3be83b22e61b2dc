# Sourced by the end-to-end scripts: a private tmux server and a work
# directory that are removed afterwards, and waiting for what the screen
# shows. Set PANE to the session the program runs in before using screen.
SOCK="pelmorin-$(basename "$0" .sh)-$$"
WORK=$(mktemp -d /tmp/pel-e2e-XXXXXX)
PANE=${PANE:-run}
tm() { tmux -L "$SOCK" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT
screen() { tm capture-pane -p -t "$PANE" 2>/dev/null; }
fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen
  exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The limits the scripts give are what an idle machine needs; a loaded one,
# or a build with sanitizers, can be many times slower. A wait ends as soon
# as what it waits for is there, so none gives up before PATIENCE_MS.
PATIENCE_MS=${PATIENCE_MS:-30000}
patience() { echo $(($1 > PATIENCE_MS ? $1 : PATIENCE_MS)); }
# Polls the pane until the extended regular expression appears; returns 1
# after `limit` milliseconds (default 5000, at least PATIENCE_MS).
wait_for() {
  local pattern=$1 limit start
  limit=$(patience "${2:-5000}")
  start=$(now_ms)
  until screen | grep -qE -- "$pattern"; do
    (($(now_ms) - start > limit)) && return 1
    sleep 0.02
  done
}
# Polls the pane until the fixed string is no longer shown; returns 1 when
# it is still there after PATIENCE_MS.
wait_gone() {
  local start
  start=$(now_ms)
  while screen | grep -qF -- "$1"; do
    (($(now_ms) - start > PATIENCE_MS)) && return 1
    sleep 0.02
  done
}
# Waits until the screen shows the text (a fixed string); fails the test
# when it has not appeared within PATIENCE_MS.
expect_screen() {
  local start
  start=$(now_ms)
  until screen | grep -qF -- "$1"; do
    (($(now_ms) - start > PATIENCE_MS)) && fail "the screen never showed: $1"
    sleep 0.05
  done
}
# Screens empty the keyboard before they wait for a key, so a key is sent
# only once the program has had time to reach its wait: a moment, and then
# until nothing in the pane's foreground is running (on a loaded machine
# the program may not have been given the processor yet).
settle() {
  sleep 0.3
  local tty start
  tty=$(tm display-message -p -t "$PANE" '#{pane_tty}' 2>/dev/null) || return 0
  start=$(now_ms)
  while ps -t "$tty" -o stat= 2>/dev/null | grep -q '^R.*+'; do
    (($(now_ms) - start > PATIENCE_MS)) && return 0
    sleep 0.02
  done
}
press() {
  settle
  tm send-keys -t "$PANE" "$@"
}
type_text() {
  settle
  tm send-keys -t "$PANE" -l -- "$1"
}
# The scripts that run the program set `program` (its path) and `build`
# (the build directory, for the shipped data files).
# A new home directory (the one named, else $WORK/home) in `home`,
# holding the shipped reference data and the default settings file that
# /W writes.
new_home() {
  home=${1:-"$WORK/home"}
  mkdir -p "$home"
  cp "$build/share/PELMORIN.INF" "$home/"
  PELDIR="$home" "$program" /W >/dev/null || fail "/W did not write the settings in $home"
}
# A session that outlives the others keeps the server up between scripts
# that start the program one session after another.
keep_server() {
  tm new-session -d -s keep -x 80 -y 25 "sleep 600" || { echo "FAIL: tmux did not start"; exit 1; }
}
# Starts the program in the session "run", 80 columns by `rows` (default
# 25), in $WORK with PELDIR the home directory and any further NAME=value
# words in its environment, and passes the title screen. The window shows
# the exit status when the program has ended.
start_program() {
  local rows=${1:-25}
  shift $(($# > 0 ? 1 : 0))
  tm new-session -d -s run -x 80 -y "$rows" \
    "cd '$WORK' && TERM=xterm-256color PELDIR='$home' ${*:+$* }'$program'; echo \"exit status \$?\"; sleep 30"
  expect_screen "Press any key to continue..."
  press Space
}
# Like start_program, 80 columns by 25, with the program's process id in
# $WORK/pid: the shell that starts it becomes the program, so a signal
# sent to that id, or a tracer attached to it, reaches the program itself.
# Further NAME=value words go into its environment. Any earlier session
# "run" is ended first, so a script can start the program again.
start_with_pid() {
  local words="" word
  for word in "$@"; do words+="${word%%=*}=\"${word#*=}\" "; done
  rm -f "$WORK/pid"
  tm kill-session -t run >/dev/null 2>&1
  tm new-session -d -s run -x 80 -y 25 \
    "cd '$WORK' && sh -c 'echo \$\$ > \"$WORK/pid\"; exec env TERM=xterm-256color ${words}PELDIR=\"$home\" \"$program\"'; echo \"exit status \$?\"; sleep 60"
  expect_screen "Press any key to continue..."
  press Space
}
# Waits until the process with the id given has ended; returns 1 after
# `limit` milliseconds (default 5000, at least PATIENCE_MS).
wait_for_end() {
  local pid=$1 limit start
  limit=$(patience "${2:-5000}")
  start=$(now_ms)
  while kill -0 "$pid" 2>/dev/null; do
    (($(now_ms) - start > limit)) && return 1
    sleep 0.02
  done
  return 0
}
# The two digits of the school year the program opens today: the year in
# which it ends, the next calendar year from September on.
school_year() {
  local year
  year=$(date +%y)
  [ "$(date +%m)" -gt 8 ] && year=$(printf '%02d' $(((10#$year + 1) % 100)))
  echo "$year"
}
# The questions a class list that is new asks before it opens: Year 3,
# 190 sessions; returns with the empty list on the screen.
set_up_class() {
  expect_screen "To which year group does this class belong?"
  press 3
  expect_screen "Number of sessions in school year"
  type_text "190"
  press Enter
  expect_screen "190 sessions"
}
# From the main menu, opens the class list of a school year that has none
# yet: its directory made, then set_up_class.
open_new_class_list() {
  expect_screen "7 - Finish Program"
  press 2
  expect_screen "(C/A)"
  press c
  set_up_class
}
# Enter on the highlighted slot of the class list, then the pupil details
# form: surname, first name, date of birth.
add_pupil() {
  press Enter
  expect_screen "Surname:"
  type_text "$1"
  press Enter
  type_text "$2"
  press Enter
  type_text "$3"
  press Enter
}
