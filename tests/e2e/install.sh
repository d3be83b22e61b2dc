#!/usr/bin/env bash
# The program installed with `cmake --install` into a fresh prefix, then
# started as a teacher would start it the first time: in a new, empty home
# directory, without PELDIR or /H. The new home gets the installed settings,
# reference data and starter phrase lists, so the program goes straight
# from the title screen to the main menu (no START-UP PROBLEMS, no
# reference data failure), the help file is found in the installed data,
# and the first record reaches its record file without a "Sorry!" dialog;
# its class review finds the installed spelling companion. The manual page
# renders without warnings and the desktop entry is valid.
#   bash install.sh <path of pelmorin> <build directory>
set -u
build=$(realpath "$2")
. "$(dirname "$0")/support/tmux.sh"
. "$(dirname "$0")/support/first_record.sh"

prefix="$WORK/prefix"
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "cmake --install failed"; }
program="$prefix/bin/pelmorin"
data="$prefix/share/pelmorin"
for f in "$program" "$data/PELM_V22.HLP" "$data/PELMORIN.INF" "$data/PELM_V22.INI" "$data/PHRASES/PHRASE16.DAT" \
  "$prefix/share/man/man1/pelmorin.1" "$prefix/share/applications/pelmorin.desktop"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$program" ] || fail "the installed program cannot be run"

# The manual page: rendered by man with groff's warnings on, none given.
MANWIDTH=80 man --warnings=w -l "$prefix/share/man/man1/pelmorin.1" >"$WORK/man.txt" 2>"$WORK/man.err" ||
  fail "man -l failed: $(cat "$WORK/man.err")"
[ ! -s "$WORK/man.err" ] || fail "the manual page renders with warnings: $(cat "$WORK/man.err")"
for section in NAME SYNOPSIS OPTIONS ENVIRONMENT KEYS FILES "EXIT STATUS"; do
  grep -q "^$section" "$WORK/man.txt" || fail "the manual page has no section $section"
done
grep -q "Ctrl+Alt+S" "$WORK/man.txt" || fail "the manual page does not give the chords"

desktop="$prefix/share/applications/pelmorin.desktop"
desktop-file-validate "$desktop" >"$WORK/desktop.err" 2>&1 ||
  fail "the desktop entry is not valid: $(cat "$WORK/desktop.err")"
grep -qx "Terminal=true" "$desktop" || fail "the desktop entry does not ask for a terminal"

# First start in a new home: C: is the teacher's home, the program started
# in an empty directory below it. The home gets the installed settings,
# reference data and starter phrase lists, the school year directory and
# RECORDS as the word-processor directory, and the first record goes from
# the title screen to its record file without a "Sorry!" dialog; the
# pupil typed in is known to be a boy from the installed first names.
home="$WORK/teacher"
mkdir -p "$home/reports"
tm new-session -d -s run -x 80 -y 25 \
  "cd '$home/reports' && env -u PELDIR -u PELMORIN_DATA HOME='$home' TERM=xterm-256color '$program'; echo \"exit status \$?\"; sleep 30"
expect_screen "Press any key to continue..."
press Space
expect_screen "7 - Finish Program"
screen | grep -qF "S T A R T - U P" && fail "a new home met the START-UP PROBLEMS screen"
screen | grep -qF "PELMORIN.INF" && fail "the reference data did not load in the new home"
# Help, found in the installed data directory.
press C-h
expect_screen "This is the MAIN MENU"
press Escape
expect_screen "7 - Finish Program"
press 7
expect_screen "exit status 0"
cmp -s "$data/PELMORIN.INF" "$home/reports/PELMORIN.INF" || fail "the new home did not get the reference data"
for area in $(seq 16); do
  cmp -s "$data/PHRASES/PHRASE$area.DAT" "$home/reports/PHRASES/PHRASE$area.DAT" ||
    fail "PHRASE$area.DAT is not the installed starter list"
done
grep -q $'^WordProcessorDirectory=C:\\\\REPORTS\\\\RECORDS\\\\\r$' "$home/reports/PELM_V22.INI" ||
  fail "the word-processor directory is not RECORDS: $(grep WordProcessorDirectory "$home/reports/PELM_V22.INI")"
cmp -s <(grep -v WordProcessorDirectory "$data/PELM_V22.INI") <(grep -v WordProcessorDirectory "$home/reports/PELM_V22.INI") ||
  fail "the new home's settings differ from the installed defaults beyond the word-processor directory"

# The second start: the first record.
tm kill-session -t run
tm new-session -d -s run -x 80 -y 25 \
  "cd '$home/reports' && env -u PELDIR -u PELMORIN_DATA HOME='$home' TERM=xterm-256color '$program'; echo \"exit status \$?\"; sleep 30"
first_record "$home/reports/RECORDS"
grep -q '^1,"Smith","Tom","M","010318"' "$home/reports/-"*/CLIST.DAT ||
  fail "the class list in the new home does not hold Tom Smith as a boy"

# The class review of the installed program checks the spelling through
# the companion installed beside it (a dictionary of a few words here).
[ -x "$prefix/libexec/pelmorin/pelmorin-spell" ] || fail "not installed: libexec/pelmorin/pelmorin-spell"
mkdir -p "$WORK/dictionary"
printf 'SET UTF-8\n' >"$WORK/dictionary/en_GB.aff"
printf '1\ncolour\n' >"$WORK/dictionary/en_GB.dic"
(cd "$home/reports" && env -u PELDIR -u PELMORIN_DATA HOME="$home" PELMORIN_DICTIONARY_DIR="$WORK/dictionary" "$program" --review) \
  >"$WORK/review.txt" 2>&1
grep -qF "Spelling (British English dictionary $WORK/dictionary/en_GB.aff)" "$WORK/review.txt" ||
  fail "the installed review did not check the spelling: $(cat "$WORK/review.txt")"
echo "PASS"
