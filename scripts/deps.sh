#!/usr/bin/env bash
# Makes sure the tools and libraries the build needs are on this machine.
# Installs what is missing from Debian's packages when it can (as root, or
# through sudo without a password); otherwise lists what is missing and
# fails.
#   scripts/deps.sh build   the compiler, CMake, libcsv, Nuspell and the terminfo library
#                           (enough to run the program)
#   scripts/deps.sh test    also GoogleTest, Google Benchmark, tmux, strace, the locale
#                           sources, clang, libFuzzer,
#                           vim (the anchor of the editor key measure),
#                           LibreOffice (to open the Rich Text record files the tests
#                           write), the manual page and desktop entry checkers and the
#                           print service (scheduler and lp) for the printing test,
#                           and a virtual X server with xterm, kitty, xdotool and xmodmap
#                           for the test that presses keys in real terminals
set -euo pipefail

want=${1:-build}
missing=()
lean=()  # installed without their recommended packages

need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_cmd g++ g++
need_cmd cmake cmake
need_cmd ninja ninja-build
# The commands' libraries: CSV files (--import-class) and spelling (--review).
need_file /usr/include/csv.h libcsv-dev
need_file /usr/include/nuspell/dictionary.hxx libnuspell-dev
# The terminfo library (libtinfo), loaded at run time for the line-drawing
# set of a terminal that is not sent UTF-8.
compgen -G '/usr/lib/*/libtinfo.so.6' >/dev/null || compgen -G '/lib/*/libtinfo.so.6' >/dev/null || missing+=(libtinfo6)
if [ "$want" = test ]; then
  need_file /usr/include/gtest/gtest.h libgtest-dev
  need_file /usr/include/gmock/gmock.h libgmock-dev
  need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
  need_cmd tmux tmux
  # The end-to-end tests put delays and failures into the program's system
  # calls (a slow disk, a read error) with strace's fault injection.
  need_cmd strace strace
  # The locale output test makes a Latin-1 locale of its own with
  # localedef, from the locales package's sources.
  need_file /usr/share/i18n/charmaps/ISO-8859-1.gz locales
  need_file /usr/share/i18n/locales/en_GB locales
  # The editor key measure types the same keys into a text editor.
  need_cmd vim vim
  # The terminal byte measures draw the same screens with curses.
  need_file /usr/include/ncursesw/curses.h libncurses-dev
  need_file /usr/share/terminfo/x/xterm-direct ncurses-term
  # The install test renders the manual page and checks the desktop entry.
  need_cmd man man-db
  need_cmd groff groff-base
  need_cmd desktop-file-validate desktop-file-utils
  need_cmd clang++ clang
  # The review's tests check spelling against the British English
  # dictionary; the PDF tests read the PDFs back, and the fonts the Rich
  # Text styles name are served by metric-compatible ones so that lines
  # wrap as in a word processor with the real fonts.
  need_file /usr/share/hunspell/en_GB.dic hunspell-en-gb
  need_cmd pdftotext poppler-utils
  need_file /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf fonts-liberation2
  need_cmd clang++ clang
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-14-dev)
  # The printing test starts its own scheduler; nothing is set up on the
  # machine's print service itself.
  [ -e /usr/sbin/cupsd ] || lean+=(cups-daemon)
  command -v lp >/dev/null 2>&1 || lean+=(cups-client)
  # Keys pressed through the X server into real terminals.
  command -v Xvfb >/dev/null 2>&1 || lean+=(xvfb xauth)
  command -v xterm >/dev/null 2>&1 || lean+=(xterm)
  command -v xdotool >/dev/null 2>&1 || lean+=(xdotool)
  command -v xmodmap >/dev/null 2>&1 || lean+=(x11-xserver-utils)
fi

# The word processor that the Rich Text tests open the record files with.
# Installed on its own, without the packages it only recommends; when it
# cannot be installed those tests say so and are skipped.
if [ "$want" = test ] && ! command -v soffice >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    office_apt=(apt-get)
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    office_apt=(sudo -n apt-get)
  else
    office_apt=()
  fi
  if [ ${#office_apt[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${office_apt[@]}" update -qq || true
    DEBIAN_FRONTEND=noninteractive "${office_apt[@]}" install -y -qq --no-install-recommends \
      libreoffice-writer-nogui >/dev/null ||
      echo "Could not install libreoffice-writer-nogui: the Rich Text reader tests will be skipped" >&2
  else
    echo "Install libreoffice-writer-nogui for the Rich Text reader tests (they are skipped without it)" >&2
  fi
fi

# kitty, for the same test; its part is skipped when it cannot be installed.
if [ "$want" = test ] && ! command -v kitty >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null 2>&1 || true
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends kitty >/dev/null 2>&1 ||
      echo "Could not install kitty: its part of the real-terminal test will be skipped" >&2
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    DEBIAN_FRONTEND=noninteractive sudo -n apt-get update -qq >/dev/null 2>&1 || true
    DEBIAN_FRONTEND=noninteractive sudo -n apt-get install -y -qq --no-install-recommends kitty >/dev/null 2>&1 ||
      echo "Could not install kitty: its part of the real-terminal test will be skipped" >&2
  else
    echo "Install kitty for its part of the real-terminal test (skipped without it)" >&2
  fi
fi

[ ${#missing[@]} -eq 0 ] && [ ${#lean[@]} -eq 0 ] && exit 0

echo "Missing: ${missing[*]} ${lean[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  apt_get=(sudo -n apt-get)
else
  echo "Install these Debian packages and run again: ${missing[*]} ${lean[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq || true
if [ ${#missing[@]} -gt 0 ] && ! "${apt_get[@]}" install -y -qq "${missing[@]}"; then
  echo "Could not install: ${missing[*]}" >&2
  exit 1
fi
if [ ${#lean[@]} -gt 0 ] && ! "${apt_get[@]}" install -y -qq --no-install-recommends "${lean[@]}"; then
  echo "Could not install: ${lean[*]}" >&2
  exit 1
fi
