#!/usr/bin/env bash
# The program installed with `cmake --install` into a fresh prefix, then
# started as a teacher would start it the first time: in a new, empty home
# directory, without PELDIR or /H. The new home gets the installed settings,
# reference data and starter phrase lists, so the program goes straight
# from the title screen to the main menu (no START-UP PROBLEMS, no
# reference data failure), the help file is found in the installed data,
# and the first record reaches its record file without a "Sorry!" dialog;
# its class review finds the installed spelling companion. The manual page
# renders without warnings, the desktop entry is valid and runs the window
# launcher, and the launcher hands each kind of terminal (fakes that write
# down what they were given) an 80x25 size in its own form and the
# installed program, or says that it found no terminal.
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
launcher="$prefix/libexec/pelmorin/pelmorin-window"
[ -x "$launcher" ] || fail "not installed: libexec/pelmorin/pelmorin-window"
grep -qx "Terminal=false" "$desktop" || fail "the desktop entry asks for a terminal of no size"
grep -qxF "Exec=\"$launcher\"" "$desktop" || fail "the desktop entry does not run the launcher: $(grep ^Exec "$desktop")"
grep -qxF "TryExec=$launcher" "$desktop" || fail "the desktop entry does not try the launcher"

# The launcher: each terminal a fake that writes down its name, the
# directory it was started in and its words, one a line. The teacher's
# home has a blank in its name; the program's directory is made there.
fakes="$WORK/fakes"
mkdir -p "$fakes" "$WORK/xte"
cat >"$fakes/record" <<'FAKE'
#!/bin/sh
{ printf '%s\n' "${0##*/}" "$PWD"; printf '%s\n' "$@"; } >"$FAKE_LOG"
FAKE
for name in xterm gnome-terminal kitty konsole foot someterm; do
  cp "$fakes/record" "$fakes/$name"
  chmod +x "$fakes/$name"
done
ln -s "$fakes/xterm" "$WORK/xte/x-terminal-emulator"
teacher="$WORK/teacher two"
mkdir -p "$teacher"
there="$teacher/pelmorin"
launch() {  # TERMINAL (empty: unset), PATH
  rm -f "$WORK/fake.log"
  if [ -n "$1" ]; then
    env HOME="$teacher" TERMINAL="$1" PATH="$2" FAKE_LOG="$WORK/fake.log" "$launcher"
  else
    env -u TERMINAL HOME="$teacher" PATH="$2" FAKE_LOG="$WORK/fake.log" "$launcher"
  fi
}
while IFS='|' read -r terminal search words; do
  read -ra list <<<"$words"
  list=("${list[@]//@P/$program}")
  list=("${list[@]//@H/$there}")
  launch "$terminal" "$search:$PATH" </dev/null >"$WORK/launch.out" 2>&1 ||
    fail "the launcher failed for ${terminal:-x-terminal-emulator}: $(cat "$WORK/launch.out")"
  expected=$(printf '%s\n' "$there" "${list[@]}")
  got=$(tail -n +2 "$WORK/fake.log" 2>/dev/null)
  [ "$got" = "$expected" ] ||
    fail "${terminal:-x-terminal-emulator} was given"$'\n'"$got"$'\n'"not"$'\n'"$expected"
done <<CASES
$fakes/xterm|$fakes|-geometry 80x25 -e @P
gnome-terminal|$fakes|--geometry=80x25 --working-directory=@H -- @P
kitty|$fakes|-o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no --directory @H @P
konsole|$fakes|--workdir @H -e @P
foot|$fakes|--window-size-chars=80x25 --working-directory=@H @P
someterm|$fakes|-e @P
|$WORK/xte|-geometry 80x25 -e @P
CASES
# No terminal anywhere (a PATH of the few tools the launcher needs), and a
# TERMINAL that is no program but shell words: said, on the standard error
# without notify-send, status 1, and the words never run.
mkdir -p "$WORK/tools"
for tool in mkdir readlink; do ln -s "$(command -v "$tool")" "$WORK/tools/$tool"; done
launch "xterm; touch '$WORK/ran'" "$WORK/tools" </dev/null >"$WORK/launch.out" 2>&1 &&
  fail "the launcher found a terminal where there is none"
grep -q "No terminal program was found to run PELMORIN in" "$WORK/launch.out" ||
  fail "the launcher did not say that it found no terminal: $(cat "$WORK/launch.out")"
grep -qF "The terminal named by TERMINAL, xterm; touch" "$WORK/launch.out" ||
  fail "the launcher did not say that TERMINAL names no program: $(cat "$WORK/launch.out")"
[ ! -e "$WORK/ran" ] || fail "the launcher ran TERMINAL as shell words"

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
