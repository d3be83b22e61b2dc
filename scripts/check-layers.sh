#!/usr/bin/env bash
# Fails when an #include "..." in the sources runs against the layer order.
# The floors, lowest first (a file may include its own floor and those below;
# the README's layout lists them with what each holds):
#   1  screen/platform/
#   2  screen/
#   3  data/  program/
#   4  classlist/  editors/  composition/  output/  printing/  settings/  help/
#   5  shell/
#   6  main.cpp (the top of src/)
# A folder that is not in this list is refused too, so that a new folder is
# given its floor here (and in the README's list) before it is used.
#   scripts/check-layers.sh [source directory]   (default: src/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
src=${1:-$top/src}

# The floor of a path below src/, or "?" when its folder is not listed.
floor_of() {
  case "$1" in
    screen/platform/*) echo 1 ;;
    screen/*) echo 2 ;;
    data/* | program/*) echo 3 ;;
    classlist/* | editors/* | composition/* | output/* | printing/* | settings/* | help/*) echo 4 ;;
    shell/*) echo 5 ;;
    */*) echo "?" ;;
    *) echo 6 ;;
  esac
}

faults=0
checked=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  from=$(floor_of "$rel")
  if [ "$from" = "?" ]; then
    echo "$rel: its folder has no floor in the layer order"
    faults=$((faults + 1))
    continue
  fi
  dir=$(dirname "$rel")
  while IFS=: read -r line included; do
    checked=$((checked + 1))
    # A name without a folder is a neighbour of the including file.
    if [ "${included#*/}" = "$included" ] && [ "$dir" != "." ] && [ -f "$src/$dir/$included" ]; then
      included=$dir/$included
    fi
    to=$(floor_of "$included")
    if [ "$to" = "?" ]; then
      echo "$rel:$line: includes \"$included\", whose folder has no floor in the layer order"
      faults=$((faults + 1))
    elif [ "$to" -gt "$from" ]; then
      echo "$rel:$line: includes \"$included\" (floor $to) from floor $from"
      faults=$((faults + 1))
    fi
  done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"/ { s = $0; sub(/^[^"]*"/, "", s); sub(/".*$/, "", s); print FNR ":" s }' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$faults" -gt 0 ]; then
  echo "layer order: $faults include(s) against it"
  exit 1
fi
echo "layer order: $checked include(s) checked, none against it"
