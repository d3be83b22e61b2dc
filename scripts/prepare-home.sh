#!/usr/bin/env bash
# Prepares a home directory for the program:
#   scripts/prepare-home.sh <build directory> <home directory>
# Copies the reference data file and the help file when the home has none
# (a teacher's own word lists are never overwritten), and writes the
# default settings file when there is none.
set -euo pipefail
build=$1
home=$2
mkdir -p "$home"
for f in PELMORIN.INF PELM_V22.HLP; do
  if [ ! -e "$home/$f" ] && [ -e "$build/share/$f" ]; then
    cp "$build/share/$f" "$home/$f"
  fi
done
# The help file is the program's own: keep it up to date.
if [ -e "$build/share/PELM_V22.HLP" ]; then
  cp "$build/share/PELM_V22.HLP" "$home/PELM_V22.HLP"
fi
if [ ! -e "$home/PELM_V22.INI" ]; then
  PELDIR="$home" "$build/pelmorin" /W >/dev/null
fi
