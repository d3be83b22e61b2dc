#!/usr/bin/env bash
# Prepares a home directory for the program built in a build directory:
#   scripts/prepare-home.sh <build directory> <home directory>
# Makes the directory and keeps its help file up to date. Everything else
# a new home needs (the default settings, the reference data, the
# directory of the school year, PHRASES\ with the starter phrase lists,
# RECORDS\ for the record files, PELHOST.INI) the program makes on its
# first start there, from the data of the build directory that
# PELMORIN_DATA names (as scripts/run.sh sets it); files already there are
# never replaced.
set -euo pipefail
build=$1
home=$2
mkdir -p "$home"
# The help file is the program's own: keep it up to date.
if [ -e "$build/share/PELM_V22.HLP" ]; then
  cp "$build/share/PELM_V22.HLP" "$home/PELM_V22.HLP"
fi
