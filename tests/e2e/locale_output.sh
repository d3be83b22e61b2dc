#!/usr/bin/env bash
# What the program writes outside the screen is in the locale's character
# set, for each of a UTF-8 locale, the C locale and a Latin-1 locale
# (made here with localedef): `--help`'s pound sign, the closing lines of
# /W, and `--export`'s lines on standard output and its report of a
# damaged record on standard error, with the pupils' names as the locale
# can show them (Zoë as Zoë, Zoe or the Latin-1 byte).
#   bash locale_output.sh <path of pelmorin> <build directory>
set -u
program=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d /tmp/pel-locale-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# The Latin-1 locale, from the locales package's sources, for this run only.
mkdir -p "$work/locales"
localedef -i en_GB -f ISO-8859-1 "$work/locales/en_GB.ISO-8859-1" >/dev/null 2>&1 ||
  fail "localedef could not make en_GB.ISO-8859-1 (the package locales is needed)"
export LOCPATH="$work/locales:/usr/lib/locale"
# In a build with the leak checker, the C library's own leak with LOCPATH
# set is not the program's.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "$0")")/support/locpath-leak.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
[ "$(LC_ALL=en_GB.ISO-8859-1 locale charmap 2>/dev/null)" = ISO-8859-1 ] || fail "the Latin-1 locale does not load"

export PELMORIN_DRIVE_C="$work/c"
home="$work/c/home"
mkdir -p "$home/-27" "$home/PHRASES" "$work/c/OUT"
cp "$build/share/PELMORIN.INF" "$home/"
PELDIR="$home" "$program" /W >/dev/null || fail "/W did not write the settings"
sed -i 's|^WordProcessorDirectory=.*|WordProcessorDirectory=C:\\OUT\\|' "$home/PELM_V22.INI"
# Zoë and Siân in code page 437 (ë 0x89, â 0x83); Siân's record is damaged.
printf '3,380,"Year 3"\r\n1,"Bell","Zo\x89","F",""\r\n2,"Ash","Si\x83n","F",""\r\n' >"$home/-27/CLIST.DAT"
printf '0,""\r\n3,"A' >"$home/-27/REC2_2.DAT"
printf '"$+2 reads well."\r\n' >"$home/PHRASES/PHRASE2.DAT"

# locale | the pound sign | Zoë | Siân
rows=(
  "C.UTF-8|£|Zoë|Siân"
  "C|GBP|Zoe|Sian"
  "en_GB.ISO-8859-1|"$'\xA3'"|Zo"$'\xEB'"|Si"$'\xE2'"n"
)
for row in "${rows[@]}"; do
  IFS='|' read -r locale pound zoe sian <<<"$row"
  export LC_ALL=$locale
  "$program" --help >"$work/help" || fail "$locale: --help failed"
  grep -qF "read with accents, $pound and curly" "$work/help" ||
    fail "$locale: --help: $(grep -a 'read with accents' "$work/help" | od -c | head -3)"
  mkdir -p "$work/w-$locale"
  cp "$build/share/PELMORIN.INF" "$work/w-$locale/"
  PELDIR="$work/w-$locale" "$program" /W >"$work/closing" || fail "$locale: /W failed"
  grep -qx "Default initialisation file successfully written." "$work/closing" ||
    fail "$locale: the closing lines of /W: $(cat -A "$work/closing")"
  rm -f "$work/c/OUT/"*
  PELDIR="$home" "$program" --export --year 27 >"$work/out" 2>"$work/err" &&
    fail "$locale: an export with a damaged record ended with status 0"
  grep -qF "  $zoe Bell" <(grep "^written " "$work/out") || fail "$locale: --export's lines: $(cat -A "$work/out")"
  grep -qF "pelmorin --export: $sian Ash: the program would have asked: Sorry!" "$work/err" ||
    fail "$locale: --export's report: $(cat -A "$work/err")"
  echo "$locale: $(grep -F "Bell" "$work/out" | cat -v)"
done
echo "PASS"
