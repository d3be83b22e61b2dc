#!/usr/bin/env bash
# Two copies of the program on one home directory, as two real processes
# in two terminals: the second is told who has the directory and ends
# without changing a file; once the first has ended (normally, or killed
# with SIGKILL, which leaves its lock file behind) the second starts. /W is
# refused while a copy runs. A lock file that cannot be used (a pipe, a
# link) is refused, and a lock file deleted while a copy runs is noticed
# before its next save. A home directory that cannot be locked (a
# read-only one) is used as before and the closing lines say so.
#   bash home_lock.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
keep_server

new_home

# Starts the program in its own session; its pid lands in $work/<session>.pid
# and, when it has ended, the pane shows its exit status.
start() {
  local session=$1
  shift
  rm -f "$work/$session.pid"
  tm kill-session -t "$session" >/dev/null 2>&1
  tm new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && sh -c 'echo \$\$ > \"$work/$session.pid\"; exec env TERM=xterm-256color PELDIR=\"$home\" $*'; echo \"exit status \$?\"; sleep 60"
}
# Waits for the screen of a session, like expect_screen.
expect_in() {
  PANE=$1
  expect_screen "$2"
}
# Everything in the home directory but the lock file, with its content.
snapshot() { (cd "$home" && find . -type f ! -name PELMORIN.LCK -print0 | sort -z | xargs -0 md5sum; ls -la --time-style=+%s.%N | grep -v -e PELMORIN.LCK -e ' \.\.$'); }
to_menu() {
  expect_in "$1" "Press any key to continue..."
  PANE=$1 press Space
  expect_in "$1" "7 - Finish Program"
}

start a "'$program'"
to_menu a
before=$(snapshot)

# The second copy: refused, with the first copy's user and machine.
start b "'$program'"
expect_in b "S T A R T - U P    P R O B L E M S"
expect_in b "because another copy of"
whole=$(PANE=b screen | tr -s ' \n' '  ')
grep -qF "$(id -un) on $(hostname)" <<<"$whole" || { PANE=b; fail "the window does not name the holder"; }
PANE=b press e
expect_in b "exit status 0"
PANE=b screen | grep -qx "Ending." || { PANE=b; fail "no Ending. from the refused copy"; }
now=$(snapshot); [ "$now" = "$before" ] || fail "the refused copy changed the home directory: $(diff <(echo "$before") <(echo "$now"))"

# Escape ends it as well.
start b "'$program'"
expect_in b "because another copy of"
PANE=b press Escape
expect_in b "exit status 0"

# /W beside a running copy: nothing written, and it says why.
out=$(PELDIR="$home" "$program" /W </dev/null 2>&1)
grep -qF "Unable to write default initialisation file." <<<"$out" || fail "/W beside a copy said: $out"
grep -qF "The home directory is in use by $(id -un) on $(hostname)" <<<"$out" || fail "/W did not say who: $out"
[ "$(snapshot)" = "$before" ] || fail "/W beside a running copy changed the home directory"

# The first ends normally: the next start is let in.
PANE=a press 7
expect_in a "exit status 0"
start b "'$program'"
to_menu b

# Killed outright, the holder leaves its lock file but not its lock.
pid=$(cat "$work/b.pid")
kill -KILL "$pid"
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "SIGKILL did not end the copy"
[ -s "$home/PELMORIN.LCK" ] || fail "the killed copy left no lock file behind (the test proves nothing)"
start a "'$program'"
to_menu a
PANE=a press 7
expect_in a "exit status 0"

# /W once nobody runs there.
out=$(PELDIR="$home" "$program" /W </dev/null 2>&1)
[ "$out" = $'\nDefault initialisation file successfully written.\n\nEnding.' ] || fail "/W alone said: $out"

# A lock file that cannot be used (a named pipe, a symbolic link in its
# place) is no reason to run unlocked: the copy refuses, saying why.
for kind in pipe link; do
  rm -f "$home/PELMORIN.LCK"
  if [ $kind = pipe ]; then mkfifo "$home/PELMORIN.LCK"; else ln -s /dev/null "$home/PELMORIN.LCK"; fi
  before=$(snapshot)
  start b "'$program'"
  expect_in b "cannot be used"
  PANE=b press e
  expect_in b "exit status 0"
  [ "$(snapshot)" = "$before" ] || fail "the copy refused for a $kind changed the home directory"
done
rm -f "$home/PELMORIN.LCK"

# The lock file deleted while a copy runs: a second copy gets in, and the
# first saves nothing from then on, saying why, instead of overwriting the
# second's work.
start a "'$program'"
to_menu a
rm -f "$home/PELMORIN.LCK"
start b "'$program'"
to_menu b
PANE=a press 7
expect_in a "cannot be saved: another"
for i in 1 2 3; do
  PANE=a screen | grep -q "exit status" && break
  PANE=a press Space
  sleep 0.3
done
expect_in a "exit status 0"
PANE=b press 7
expect_in b "exit status 0"

# A read-only home directory cannot be locked: the program runs as before
# and says so once at the end. Needs a private mount namespace.
sed -i 's/^SaveSettingsOnExit=Yes\r$/SaveSettingsOnExit=No\r/' "$home/PELM_V22.INI"
if [ "$(id -u)" = 0 ]; then unshare_cmd="unshare -m"; else unshare_cmd="unshare -rm"; fi
if $unshare_cmd sh -c "mount --bind '$home' '$home' && mount -o remount,bind,ro '$home'" 2>/dev/null; then
  rm -f "$home/PELMORIN.LCK"
  start r "$unshare_cmd sh -c \"mount --bind '$home' '$home' && mount -o remount,bind,ro '$home' && exec '$program'\""
  to_menu r
  PANE=r press 7
  expect_in r "exit status 0"
  notes=$(PANE=r screen | grep -c "could not be locked")
  [ "$notes" = 1 ] || { PANE=r; fail "the unlocked home was told $notes times"; }
  PANE=r screen | grep -qx "Ending." || { PANE=r; fail "no Ending. after the read-only run"; }
else
  echo "note: no private mount namespace here; the read-only home directory part is skipped"
fi
echo "PASS"
