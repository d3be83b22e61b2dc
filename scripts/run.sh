#!/usr/bin/env bash
# Builds the program and starts it in this terminal, in a home directory
# that is ready to use: $PELMORIN_HOME, or ~/pelmorin by default. A new
# home directory gets the reference data file, the help file and a settings
# file with the default record areas. Arguments are passed to the program
# (for example /A for the alternative colours).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" build
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORIN_TESTS=OFF \
  -DPELMORIN_BENCHMARKS=OFF >/dev/null
cmake --build "$build" >/dev/null

home=${PELMORIN_HOME:-$HOME/pelmorin}
"$top/scripts/prepare-home.sh" "$build" "$home"
export PELDIR="$home"
exec "$build/pelmorin" "$@"
