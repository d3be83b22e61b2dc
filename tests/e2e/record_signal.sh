#!/usr/bin/env bash
# A hang-up, a termination signal or a closed terminal inside the record
# entry editor keeps the phrases added there: REC2_1.DAT holds them
# afterwards, for SIGHUP, SIGTERM, SIGINT, SIGQUIT and the terminal closed.
# With SIGTERM the last phrase carries an adverb of the teacher's own: it
# is in the record as well as in PELMORIN.INF.
#   bash record_signal.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
PANE=run

keep_server

year=$(school_year)

run_case() {
  local how=$1
  new_home "$work/home-$how"
  mkdir -p "$home/-$year" "$home/PHRASES"
  printf '2,190,"Year 3"\r\n1,"Smith","Tom","M","010318"\r\n' >"$home/-$year/CLIST.DAT"
  printf '"$+2 reads widely."\r\n"$+2 works ^AV."\r\n' >"$home/PHRASES/PHRASE1.DAT"
  # The pupil's record as saved before: 16 empty areas, the attendance and
  # its file name; it opens unchanged.
  for _ in $(seq 16); do printf '0,""\r\n'; done >"$home/-$year/REC2_1.DAT"
  printf '"",""\r\n"SMITH1"\r\n' >>"$home/-$year/REC2_1.DAT"
  start_with_pid
  expect_screen "7 - Finish Program"
  press 5
  expect_screen "Tom Smith"
  press Enter
  expect_screen "Attendance Report"
  press Enter
  expect_screen "{no entry}"
  press M-a
  expect_screen "(1 phrase)"
  local items='1,"A        '
  if [ "$how" = TERM ]; then
    press M-b
    expect_screen "A D V E R B    I N S E R T I O N"
    press u
    press Enter
    expect_screen "Type the adverb with which you would like"
    type_text "Zestfully"
    press Enter
    expect_screen "(2 phrases)"
    items='2,"A        B'
  fi
  settle
  local pid
  pid=$(cat "$work/pid")
  case $how in
    closed) tm kill-session -t run ;;
    *) kill -s "$how" "$pid" ;;
  esac
  wait_for_end "$pid" 5000 || fail "$how: the program did not end"
  local record="$home/-$year/REC2_1.DAT"
  [ -f "$record" ] || fail "$how: no REC2_1.DAT"
  head -n 1 "$record" | grep -qF "$items" || fail "$how: the phrases were not kept: $(head -n 1 "$record")"
  if [ "$how" = TERM ]; then
    LC_ALL=C grep -qi 'zestfully' "$home/PELMORIN.INF" || fail "the adverb did not reach PELMORIN.INF"
  fi
}

for how in HUP TERM INT QUIT closed; do run_case "$how"; done
echo "PASS"
