#!/usr/bin/env bash
# The class list and a pupil's record printed from the running program
# through the system's print service. The test starts a print scheduler of its own (its own
# configuration, spool and socket in a temporary directory, never the
# machine's printers) with two queues whose device is a file:
#   textq  LPT1 set to "|lp -d textq": the listing arrives as UTF-8 plain
#          text, accented names converted, no printer codes, the form feed
#          kept. The queue is disabled when Print Screen is pressed, so the
#          on-line wait shows until the test enables it again.
#          A pupil's record with its subject descriptions goes there too.
#   rawq   LPT1 set to "raw|lp -d rawq -o raw": the listing arrives byte for
#          byte as a directly attached printer gets it, code page 437 and the
#          print style and draft codes of the settings included.
# Then the queue chosen in the home's PELHOST.INI and the environment
# winning over it, a port without a printer ("No printer is set up for
# LPT1:"), a queue that stays paused through the on-line wait, a print
# command that does not end (given up with Escape), and last a queue that
# goes away between the question and the printout: the print service
# refuses the job, and the teacher is told that it was not printed.
#   bash printing_cups.sh <path of pelmorin> <build directory>
# Exits 77 (skipped) when the print service's programs are not installed
# (scripts/deps.sh test installs them).
set -u
program=$(realpath "$1")
build=$(realpath "$2")
PATH=$PATH:/usr/sbin:/sbin
for tool in cupsd lpadmin lp lpstat cupsenable cupsdisable; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
chmod 755 "$work"

# The private scheduler.
spool="$work/cups"
mkdir -p "$spool"/{conf,requests,cache,state,tmp,logs,bin/backend} "$work/out"
chmod 777 "$work/out"  # the scheduler may run its backends as another user
ln -s /usr/lib/cups/daemon "$spool/bin/daemon"
cat >"$spool/bin/backend/pelfile" <<'EOF'
#!/bin/sh
# A printer that is a file: each job is appended to the file of its URI.
[ $# -eq 0 ] && { echo 'file pelfile "Unknown" "Jobs into a file"'; exit 0; }
out=${DEVICE_URI#pelfile:}
if [ -n "${6:-}" ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
EOF
chmod 755 "$spool/bin/backend/pelfile"
{
  echo "ServerRoot $spool/conf"
  echo "ServerBin $spool/bin"
  echo "RequestRoot $spool/requests"
  echo "CacheDir $spool/cache"
  echo "StateDir $spool/state"
  echo "TempDir $spool/tmp"
  echo "ErrorLog $spool/logs/error_log"
  echo "AccessLog $spool/logs/access_log"
  echo "PageLog $spool/logs/page_log"
  if [ "$(id -u)" -ne 0 ]; then
    echo "User $(id -un)"
    echo "Group $(id -gn)"
    echo "SystemGroup $(id -gn)"
  fi
} >"$spool/conf/cups-files.conf"
cat >"$spool/conf/cupsd.conf" <<EOF
Listen $spool/cups.sock
Browsing Off
DefaultAuthType None
WebInterface No
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cupsd -f -c "$spool/conf/cupsd.conf" -s "$spool/conf/cups-files.conf" >"$spool/logs/stdout" 2>&1 &
cupsd_pid=$!
stop_cupsd() {
  kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
}
trap 'stop_cupsd; cleanup' EXIT
export CUPS_SERVER="$spool/cups.sock"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -r | grep -q "is running" || { cat "$spool/logs/stdout" "$spool/logs/error_log"; fail "the scheduler did not start"; }
for queue in textq rawq; do
  lpadmin -p "$queue" -E -v "pelfile:$work/out/$queue.out" -m raw 2>/dev/null || fail "could not add $queue"
done

# A home with a class of two for the school year in force.
new_home
year=$(school_year)
year_text="$((2000 + 10#$year - 1))-$year"
mkdir -p "$home/-$year"
# Zoë Brown and Luc François, in code page 437.
printf '3,190,"Year 3"\r\n1,"Brown","Zo\x89","F","010919"\r\n2,"Fran\x87ois","Luc","M","150218"\r\n' \
  >"$home/-$year/CLIST.DAT"

# Runs the program with LPT1 set to $1 (not set at all for "-": the home's
# PELHOST.INI decides), opens the class list and presses Print Screen
# (Ctrl+Alt+P in a terminal).
open_class_list_and_print() {
  local lpt1="PELMORIN_LPT1='$1'"
  [ "$1" = "-" ] && lpt1=""
  tm kill-session -t run 2>/dev/null
  tm new-session -d -s run -x 80 -y 25 \
    "cd '$work' && env -u PELMORIN_LPT1 TERM=xterm-256color CUPS_SERVER='$CUPS_SERVER' $lpt1 PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
  expect_screen "Press any key to continue..."
  press Space
  expect_screen "7 - Finish Program"
  press 2
  expect_screen " 1 - Zo"
  press C-M-p
}
finish() {
  press Escape
  expect_screen "7 - Finish Program"
  press 7
  expect_screen "exit status 0"
}
finish_record() {
  press Escape
  expect_screen "to a word processor file? (Y/N)"
  press n
  expect_screen "to edit and then press"
  press Escape
  expect_screen "7 - Finish Program"
  press 7
  expect_screen "exit status 0"
}
# Waits until the queue's file is as long as the expected printout.
wait_for_job() {
  local expected=$1 file=$2
  for _ in $(seq 200); do
    [ -f "$file" ] && [ "$(stat -c %s "$file")" -ge "$(stat -c %s "$expected")" ] && return 0
    sleep 0.05
  done
  return 1
}
same_bytes() {
  local expected=$1 actual=$2 what=$3
  cmp -s "$expected" "$actual" && return 0
  echo "expected:"; od -c "$expected"; echo "actual:"; od -c "$actual" 2>/dev/null
  fail "$what differs"
}

blanks() { printf '%*s' "$1" ''; }

# 1. The text queue, disabled at first: the on-line wait, then the printout.
{
  printf '  CLASS LIST\n\nCurrent school year is %s\n\n' "$year_text"
  printf 'Name%sDate of Birth\n\n' "$(blanks 33)"
  printf ' Zo\xc3\xab Brown%s01/09/2019\n' "$(blanks 28)"
  printf ' Luc Fran\xc3\xa7ois%s15/02/2018\n\f' "$(blanks 25)"
} >"$work/expected-text"
cupsdisable textq
open_class_list_and_print "|lp -d textq"
expect_screen "Please put your printer on-line..."
cupsenable textq
expect_screen "Do you want to print the class list for $year_text? (Y/N)"
press y
wait_for_job "$work/expected-text" "$work/out/textq.out" || fail "nothing reached the text queue"
same_bytes "$work/expected-text" "$work/out/textq.out" "the text queue's printout"
finish

# 2. The raw queue: code page 437 and the printer codes, as they were sent.
{
  printf '\x1bE\x1bx\x01'
  printf '  CLASS LIST\r\n\r\nCurrent school year is %s\r\n\r\n' "$year_text"
  printf 'Name%sDate of Birth\r\n\r\n' "$(blanks 33)"
  printf ' Zo\x89 Brown%s01/09/2019\r\n' "$(blanks 28)"
  printf ' Luc Fran\x87ois%s15/02/2018\r\n' "$(blanks 25)"
  printf '\f\x1bx\x00'
} >"$work/expected-raw"
sed -i 's|^PrintStyle=\r$|PrintStyle=/27/E\r|; s|^DraftOn=\r$|DraftOn=/27/x/1/\r|; s|^DraftOff=\r$|DraftOff=/27/x/0/\r|' \
  "$home/PELM_V22.INI"
open_class_list_and_print "raw|lp -d rawq -o raw"
expect_screen "Do you want to print the class list for $year_text? (Y/N)"
press y
wait_for_job "$work/expected-raw" "$work/out/rawq.out" || fail "nothing reached the raw queue"
same_bytes "$work/expected-raw" "$work/out/rawq.out" "the raw queue's printout"
finish

# 3. Zoë's record with the subject descriptions of Year 3 on the text
# queue: main menu 5, Enter on her name, Print Screen on her record areas.
mkdir -p "$home/PHRASES"
printf '"Saved \x9c5 for the trip."\r\n' >"$home/PHRASES/PHRASE1.DAT"
printf '"x"\r\n"Counts to ten."\r\n' >"$home/PHRASES/PHRASE5.DAT"
printf '"Talking in class."\r\n' >"$home/PHRASES/DESCRPY3.DAT"
{
  printf '1,"A        "\r\n0,""\r\n0,""\r\n0,""\r\n1,"B        "\r\n'
  for _ in $(seq 11); do printf '0,""\r\n'; done
  printf '"",""\r\n"BROWN1"\r\n'
} >"$home/-$year/REC2_1.DAT"
{
  printf '  ZOE BROWN\n\n\nSPEAKING AND LISTENING\n\nTalking in class.\n\nSaved \xc2\xa35 for the trip.\n'
  printf '\n\nMATHS\n\nCounts to ten.\n\f'
} >"$work/expected-record"
: >"$work/out/textq.out"
tm kill-session -t run 2>/dev/null
tm new-session -d -s run -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color CUPS_SERVER='$CUPS_SERVER' PELMORIN_LPT1='|lp -d textq' PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
press 5
expect_screen "to edit and then press"
press Enter
expect_screen "select the record area you wish to edit"
press C-M-p
expect_screen "record? (Y/N)"
press y
expect_screen "Do you want to include subject descriptions in this printout? (Y/N)"
press y
wait_for_job "$work/expected-record" "$work/out/textq.out" || fail "the record never reached the text queue"
same_bytes "$work/expected-record" "$work/out/textq.out" "the printed record"
finish_record

# 4. The queue chosen in the home's PELHOST.INI (written by the first run
# with LPT1=cups, the default queue; there is none here), then the
# environment winning over it.
grep -qx "LPT1=cups" "$home/PELHOST.INI" || fail "PELHOST.INI does not give LPT1: the default queue"
open_class_list_and_print "-"
expect_screen "No printer is set up for LPT1:"
press Space
finish
sed -i 's/^LPT1=cups$/LPT1=cups:textq/' "$home/PELHOST.INI"
: >"$work/out/textq.out"
open_class_list_and_print "-"
expect_screen "Do you want to print the class list for $year_text? (Y/N)"
press y
wait_for_job "$work/expected-text" "$work/out/textq.out" || fail "PELHOST.INI's queue got nothing"
same_bytes "$work/expected-text" "$work/out/textq.out" "the printout through PELHOST.INI's queue"
finish
open_class_list_and_print ""
expect_screen "No printer is set up for LPT1:"
press Space
finish

# 5. A queue that stays paused through the on-line wait: not printed, and
# the teacher is told.
cupsdisable textq
open_class_list_and_print "|lp -d textq"
expect_screen "Please put your printer on-line..."
wait_for "The printer did not come on-line: the printout was not printed." 15000 ||
  fail "the end of the on-line wait was not told"
press Space
finish
cupsenable textq

# 6. A print command that does not end: the printout is being sent, and
# Escape gives it up.
open_class_list_and_print "|sleep 40"
expect_screen "Do you want to print the class list for $year_text? (Y/N)"
press y
expect_screen "Sending the printout to LPT1:...  Press Escape to stop."
press Escape
wait_gone "Sending the printout" || fail "Escape did not give the print command up"
finish

# 7. The queue removed after the question: the print service refuses the
# job, and the teacher is told that it was not printed.
open_class_list_and_print "|lp -d textq"
expect_screen "Do you want to print the class list for $year_text? (Y/N)"
lpadmin -x textq || fail "could not remove textq"
: >"$work/out/textq.out"
press y
expect_screen "The print service refused the printout: it was not printed."
press Space
wait_gone "refused the printout" || fail "the message stayed after the space bar"
[ -s "$work/out/textq.out" ] && fail "something reached the removed queue"
finish
echo "PASS"
