#!/usr/bin/env bash
# A full disk is told as such: the class list saved on a small tmpfs that
# has been filled up gives "insufficient free disk space" naming the file,
# then the question to abort or retry, and leaves no file behind; R after
# room has been made saves it. At Finish on the full disk the settings
# file is asked about once. Runs in a private mount namespace of its own (as root, or as a user
# where user namespaces are allowed).
#   bash full_disk.sh <path of pelmorin> <build directory>
set -u
if [ -z "${PEL_PRIVATE_MOUNTS:-}" ]; then
  for how in "unshare -m" "unshare -rm"; do
    if $how true 2>/dev/null; then exec env PEL_PRIVATE_MOUNTS=1 $how bash "$0" "$@"; fi
  done
  # The same failure is injected through a file size limit in the unit
  # tests of the file guard; here there is nothing to run.
  echo "PASS (skipped: no private mount namespace for a small tmpfs)"
  exit 0
fi
program=$(realpath "$1")
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
work=$WORK
# The school year the program opens today.
year=$(school_year)

disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=512k tmpfs "$disk" || fail "no tmpfs could be mounted"
trap 'tm kill-server >/dev/null 2>&1; umount "$disk" 2>/dev/null; rm -rf "$WORK"' EXIT
new_home "$disk/home"

tm new-session -d -s run -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color PELDIR='$home' '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Press any key to continue..."
press Space
open_new_class_list
add_pupil "smith" "tom" "010318"
expect_screen " 1 - Tom Smith"

# The disk fills up before the list is saved on leaving the editor.
dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1
press Escape
expect_screen "has insufficient free disk space"
expect_screen "for the file CLIST.DAT to be saved on it."
press Space
expect_screen "Cannot write to the disk in"
expect_screen "(A/R)"
# The failed save leaves no empty file where there was none.
[ -e "$home/-$year/CLIST.DAT" ] && fail "the failed save left a CLIST.DAT of $(stat -c %s "$home/-$year/CLIST.DAT") bytes"
ls -a "$home/-$year" | grep -q '\.tmp$' && fail "the failed save left a temporary file"
rm -f "$disk/filler"
press r
expect_screen "7 - Finish Program"
grep -q '"Smith","Tom"' "$home/-$year/CLIST.DAT" || fail "R after making room did not save the class list"

# Full again at Finish: the settings file is asked about once, and the
# names file beside it does not bring the same question again.
cp "$home/PELM_V22.INI" "$work/settings-before"
dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1
press 7
expect_screen "for the file PELM_V22.INI to be saved on it."
press Space
expect_screen "not update initialisation file"
press a
wait_for "exit status 0|insufficient free disk space|\\(A/R\\)" || fail "nothing after the answer"
screen | grep -q "exit status 0" || fail "a second question came at Finish"
cmp -s "$home/PELM_V22.INI" "$work/settings-before" || fail "the settings file changed although it could not be written"
[ -e "$home/PELNAMES.DAT" ] && fail "a names file was left on the full disk"
echo "PASS"
