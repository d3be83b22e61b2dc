#!/usr/bin/env bash
# Something other than an ordinary file where a data file should be. A
# named pipe in place of PELM_V22.INI, PELMORIN.INF, PELM_V22.HLP or
# CLIST.DAT never holds the program: each is a file that cannot be used,
# with the dialog that goes with it, and stays a pipe. A CLIST.DAT that is
# a link to a device node (one of the test's own, in a private directory)
# cannot be read either, and the node stays.
#   bash special_files.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
# The school year the program opens today.
year=$(school_year)
keep_server

# A fresh home with the settings and the reference data; then the file
# named is replaced by a pipe.
case_home() {
  new_home "$work/home-$1"
  mkdir -p "$home/-$year"
  cp "$build/share/PELM_V22.HLP" "$home/"
  sed -i 's/^SaveSettingsOnExit=Yes\r$/SaveSettingsOnExit=No\r/' "$home/PELM_V22.INI"
}
start() {
  tm kill-session -t run >/dev/null 2>&1
  tm new-session -d -s run -x 80 -y 25 \
    "cd '$work' && TERM=xterm-256color PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
}
pipe_in_place() {
  rm -f "$home/$1"
  mkfifo "$home/$1"
}
still_pipe() { [ -p "$home/$1" ] || fail "$1 is no longer a pipe"; }
finish() {
  press 7
  expect_screen "exit status 0"
}

# The settings file: a file that cannot be read, so the defaults stand in
# (START-UP PROBLEMS), and at the end it is not written over: the closing
# lines say so.
case_home ini
sed -i 's/^SaveSettingsOnExit=No\r$/SaveSettingsOnExit=Yes\r/' "$home/PELM_V22.INI"
pipe_in_place PELM_V22.INI
start
expect_screen "Press any key to continue..."
press Space
expect_screen "S T A R T - U P    P R O B L E M S"
press d
expect_screen "7 - Finish Program"
press 7
expect_screen "Not saved: the settings PELM_V22.INI"
expect_screen "exit status 0"
still_pipe PELM_V22.INI

# The reference data: the dialogs for data that could not be loaded.
case_home inf
pipe_in_place PELMORIN.INF
start
expect_screen "Press any key to continue..."
press Space
for i in 1 2; do
  wait_for "PELMORIN.INF|7 - Finish Program" || fail "PELMORIN.INF as a pipe: nothing came up"
  screen | grep -q "7 - Finish Program" && break
  press c
  sleep 0.3
done
expect_screen "7 - Finish Program"
finish
still_pipe PELMORIN.INF

# The help file: help cannot be reached.
case_home hlp
pipe_in_place PELM_V22.HLP
start
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press C-h
expect_screen "Unable to access help file!"
press Space
expect_screen "7 - Finish Program"
finish
still_pipe PELM_V22.HLP

# The class list: a file that cannot be read is said so (the drive
# dialog, which may try again), and A leaves the editor unopened: nothing
# is taken for an empty list that a save could put in its place.
case_home clist
pipe_in_place "-$year/CLIST.DAT"
start
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press 2
expect_screen "Cannot access drive C:!  Press A to abort and not"
press a
expect_screen "7 - Finish Program"
still_pipe "-$year/CLIST.DAT"
finish
still_pipe "-$year/CLIST.DAT"

# A link to a device node: read as a file that cannot be used, the same
# way, and the node left alone.
case_home node
mkdir -p "$work/private"
if mknod "$work/private/node" c 1 3 2>/dev/null; then what=node; else mkfifo "$work/private/node"; what=pipe; fi
ln -s "$work/private/node" "$home/-$year/CLIST.DAT"
start
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press 2
expect_screen "Cannot access drive C:!  Press A to abort and not"
press a
expect_screen "7 - Finish Program"
[ -L "$home/-$year/CLIST.DAT" ] || fail "the link was replaced"
if [ $what = node ]; then
  [ -c "$work/private/node" ] || fail "the device node was replaced"
else
  [ -p "$work/private/node" ] || fail "the pipe behind the link was replaced"
fi
finish
echo "PASS"
