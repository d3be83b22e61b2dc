#!/usr/bin/env bash
# A hang-up or a termination signal saves what the teacher has confirmed:
# a pupil entered in the class list (the details form completed, the pupil
# on the list) is in CLIST.DAT afterwards and the settings file has been
# written, for SIGHUP, SIGTERM, SIGINT, SIGQUIT and the terminal closed;
# a second pupil still being typed into the form is not saved. The program
# is gone within the two seconds it has after the signal.
#   bash signal_save.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
# The school year the program opens today.
year=$(school_year)
PANE=run

keep_server

run_case() {
  local how=$1
  local home
  new_home "$work/home-$how"
  # Without its first line the settings file shows whether it was written again.
  sed -i 1d "$home/PELM_V22.INI"
  start_with_pid
  open_new_class_list
  add_pupil "smith" "tom" "010318"
  expect_screen " 1 - Tom Smith"
  # The second pupil is only being typed.
  press Down
  press Enter
  expect_screen "Surname:"
  type_text "jones"
  settle
  local pid
  pid=$(cat "$work/pid")
  local start_ms
  start_ms=$(now_ms)
  case $how in
    closed) tm kill-session -t run ;;
    *) kill -s "$how" "$pid" ;;
  esac
  while kill -0 "$pid" 2>/dev/null; do
    (($(now_ms) - start_ms > 5000)) && fail "$how: the program did not end"
    sleep 0.02
  done
  local took=$(($(now_ms) - start_ms))
  ((took < 2500)) || fail "$how: the program took $took ms to end"
  local clist="$home/-$year/CLIST.DAT"
  [ -f "$clist" ] || fail "$how: no CLIST.DAT"
  grep -q '"Smith","Tom"' "$clist" || fail "$how: the confirmed pupil was not saved: $(cat "$clist")"
  grep -qi 'jones' "$clist" && fail "$how: the unconfirmed pupil was saved"
  head -n 1 "$home/PELM_V22.INI" | grep -q '^; PELMORIN' || fail "$how: the settings file was not written"
  ls -a "$home" "$home/-$year" | grep -q '\.tmp$' && fail "$how: a temporary file was left"
  if [ "$how" != closed ]; then
    expect_screen "exit status 0"
    screen | grep -qx "Ending." || fail "$how: no Ending. on the terminal"
  fi
}

for how in HUP TERM INT QUIT closed; do run_case "$how"; done
echo "PASS"
