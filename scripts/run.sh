#!/usr/bin/env bash
# Builds the program and starts it in this terminal, in a home directory
# that is ready to use: $PELMORIN_HOME, or ~/pelmorin by default. A new
# home directory gets, on its first start, the reference data file, the
# help file, a settings file with the default record areas, the directory
# of today's school year, PHRASES\ with the starter phrase lists and
# RECORDS\ as the word-processor directory. Arguments are passed to the
# program (for example /A for the alternative colours).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${PELMORIN_HOME:-}" ] && [ -z "${HOME:-}" ]; then
  echo "run.sh: HOME is ${HOME+empty}${HOME-not set}: set HOME, or PELMORIN_HOME to the home directory to use." >&2
  exit 2
fi
"$top/scripts/deps.sh" build
build="$top/build/release"
echo "Building PELMORIN in $build ..."
mkdir -p "$build"
# The build's own output is shown only when it fails.
log="$build/run-build.log"
if ! { cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORIN_TESTS=OFF \
  -DPELMORIN_BENCHMARKS=OFF && cmake --build "$build"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (its output is above and in $log)." >&2
  exit 1
fi

home=${PELMORIN_HOME:-$HOME/pelmorin}
"$top/scripts/prepare-home.sh" "$build" "$home"
export PELDIR="$home"
# The data a new home is furnished from: the build's own.
export PELMORIN_DATA="$build/share"
exec "$build/pelmorin" "$@"
