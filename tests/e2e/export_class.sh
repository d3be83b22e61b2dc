#!/usr/bin/env bash
# The record files of a small class written in one step from the command
# line, without the screen: a file per pupil (an existing one replaced only
# with --overwrite), a damaged record reported and the others still
# written, and the whole class in one document with a form feed between the
# pupils.
#   bash export_class.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d /tmp/pel-export-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

export PELMORIN_DRIVE_C="$work/c"
home="$work/c/home"
mkdir -p "$home/-27" "$home/PHRASES" "$work/c/OUT"
cp "$build/share/PELMORIN.INF" "$home/"
PELDIR="$home" "$program" /W >/dev/null || fail "/W did not write the settings"
sed -i 's|^WordProcessorDirectory=.*|WordProcessorDirectory=C:\\OUT\\|' "$home/PELM_V22.INI"

printf '3,380,"Year 3"\r\n1,"Bell","Jo","F","120387"\r\n2,"Smith","Ann","F",""\r\n' >"$home/-27/CLIST.DAT"
printf '"$+2 reads well."\r\n' >"$home/PHRASES/PHRASE2.DAT"
{
  for area in $(seq 1 16); do
    if [ "$area" = 2 ]; then printf '1,"A        "\r\n'; else printf '0,""\r\n'; fi
  done
  printf '"",""\r\n"BELL1"\r\n'
} >"$home/-27/REC2_1.DAT"

run() { PELDIR="$home" "$program" --export --year 27 "$@" >"$work/out" 2>"$work/err"; }

# A file per pupil; Ann Smith has no record yet and gets her default name.
run || fail "the first export failed: $(cat "$work/err")"
[ -f "$work/c/OUT/BELL1.REC" ] && [ -f "$work/c/OUT/SMITH2.REC" ] || fail "files missing: $(ls "$work/c/OUT")"
grep -q "2 of 2 record files written in ASCII Text to C:\\\\OUT\\\\" "$work/out" || fail "summary: $(cat "$work/out")"
printf 'Name: Jo Bell\r\n' | cmp -s - <(sed -n 3p "$work/c/OUT/BELL1.REC") || fail "no CRLF name line"
grep -q $'^Jo reads well.\r$' "$work/c/OUT/BELL1.REC" || fail "the entry is not in the file"
[ ! -e "$home/-27/REC2_2.DAT" ] || fail "the export wrote a data file"

# Existing files stay without --overwrite, and the run says so.
echo old >"$work/c/OUT/BELL1.REC"
run && fail "an export that replaced nothing ended with status 0"
grep -q "BELL1.REC ($work/c/OUT/BELL1.REC): the file exists (give --overwrite to replace it)" "$work/err" || fail "err: $(cat "$work/err")"
[ "$(cat "$work/c/OUT/BELL1.REC")" = old ] || fail "an existing file was replaced without --overwrite"

# A damaged record: that pupil fails with the question the screen would
# ask, the other is written.
printf '0,""\r\n3,"A' >"$home/-27/REC2_2.DAT"
run --overwrite && fail "an export with a damaged record ended with status 0"
grep -q "Ann Smith: the program would have asked: Sorry!  The file REC2_2.DAT" "$work/err" || fail "err: $(cat "$work/err")"
grep -q $'^Jo reads well.\r$' "$work/c/OUT/BELL1.REC" || fail "Jo Bell's file was not written"
[ "$(wc -c <"$home/-27/REC2_2.DAT")" = 10 ] || fail "the damaged record was changed"
rm "$home/-27/REC2_2.DAT"

# The whole class in one document.
run --one-file class || fail "the one-file export failed: $(cat "$work/err")"
[ "$(grep -c $'\f' "$work/c/OUT/CLASS.REC")" = 1 ] || fail "not one form feed between the two pupils"
grep -q "Name: Ann Smith" "$work/c/OUT/CLASS.REC" || fail "Ann Smith is not in the document"

run --year 99x && fail "a bad year was accepted"
echo "PASS"
