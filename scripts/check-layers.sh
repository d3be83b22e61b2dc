#!/usr/bin/env bash
# Checks the includes (#include "...") of the sources against the layer
# order and prints the folder graph they make. The floors, lowest first; a
# file may include its own folder and the floors below it (the README's
# layout lists them with what each holds):
#    1  screen/platform/  the console, printer, file and clock services
#    2  screen/           the screen kit and the form editor
#    3  model/            the data kinds in memory
#    4  program/          what a run holds, and the failure policy
#    5  data/             the data files and the file guard
#    6  help/             the help file and its viewer
#    7  rendering/        phrase letters, an entry made into text
#    8  settings/         the settings file, option dialogs, customisation
#    9  output/           the record files
#   10  printing/         the printed listings
#   11  classlist/        the class list editor, SET SCHOOL YEAR
#   12  editors/          the phrase list and subject description editors
#   13  composition/      the record area list, the record entry editor
#   14  shell/            start-up, main menu, hot keys, shutdown
#   15  main.cpp          (the top of src/)
# Refused: an include of a higher floor, a folder that is not listed (so a
# new folder is given its floor here and in the README first), two folders
# that include each other, and a circle of folders including one another.
#   scripts/check-layers.sh [source directory]   (default: src/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
src=${1:-$top/src}

floors=(screen/platform screen model program data help rendering settings output printing classlist editors
        composition shell)

# The folder of a path below src/ ("." for the top), or "?" when unlisted.
folder_of() {
  local f
  case "$1" in */*) ;; *) echo "."; return ;; esac
  for f in screen/platform "${floors[@]}"; do
    case "$1" in "$f"/*) echo "$f"; return ;; esac
  done
  echo "?"
}

# The floor number of a listed folder.
floor_of() {
  local i
  [ "$1" = "." ] && { echo $((${#floors[@]} + 1)); return; }
  for i in "${!floors[@]}"; do
    [ "${floors[$i]}" = "$1" ] && { echo $((i + 1)); return; }
  done
  echo "?"
}

faults=0
checked=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  rel=${file#"$src"/}
  from=$(folder_of "$rel")
  if [ "$from" = "?" ]; then
    echo "$rel: its folder has no floor in the layer order"
    faults=$((faults + 1))
    continue
  fi
  from_floor=$(floor_of "$from")
  dir=$(dirname "$rel")
  while IFS=: read -r line included; do
    checked=$((checked + 1))
    # A name without a folder is a neighbour of the including file.
    if [ "${included#*/}" = "$included" ] && [ "$dir" != "." ] && [ -f "$src/$dir/$included" ]; then
      included=$dir/$included
    fi
    to=$(folder_of "$included")
    if [ "$to" = "?" ]; then
      echo "$rel:$line: includes \"$included\", whose folder has no floor in the layer order"
      faults=$((faults + 1))
      continue
    fi
    to_floor=$(floor_of "$to")
    if [ "$to_floor" -gt "$from_floor" ]; then
      echo "$rel:$line: includes \"$included\" (floor $to_floor) from floor $from_floor"
      faults=$((faults + 1))
    fi
    [ "$to" != "$from" ] && echo "$from_floor $from $to" >>"$edges"
  done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"/ { s = $0; sub(/^[^"]*"/, "", s); sub(/".*$/, "", s); print FNR ":" s }' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# The folder graph, lowest floor first, then the pairs and circles in it.
echo "folder graph (a folder -> the folders it includes):"
for folder in "${floors[@]}" .; do
  deps=$(awk -v f="$folder" '$2 == f { print $3 }' "$edges" | sort -u |
         awk '{ printf " %s", ($1 == ".") ? "main.cpp" : $1 "/" }')
  printf '  %-17s ->%s\n' "$([ "$folder" = . ] && echo main.cpp || echo "$folder/")" "${deps:- (nothing)}"
done
graph_faults=$(sort -u -k2,3 "$edges" | awk '
  { a = $2; b = $3
    if (!((a, b) in edge)) { edge[a, b] = 1; next_of[a] = next_of[a] " " b }
    if (!(a in seen)) { seen[a]; nodes[++n] = a }
    if (!(b in seen)) { seen[b]; nodes[++n] = b } }
  END {
    for (k in edge) { split(k, ab, SUBSEP)
      if (ab[1] < ab[2] && ((ab[2], ab[1]) in edge)) print "folders " ab[1] "/ and " ab[2] "/ include each other" }
    # Depth-first search; an edge back to a folder on the path closes a circle.
    for (i = 1; i <= n; ++i) if (!(nodes[i] in done)) visit(nodes[i], 0)
  }
  function visit(node, depth,    m, list, i) {
    path[depth] = node; onpath[node] = depth + 1
    m = split(next_of[node], list, " ")
    for (i = 1; i <= m; ++i) {
      if (list[i] in onpath) { if (onpath[list[i]] < depth) circle(onpath[list[i]] - 1, depth, list[i]) }
      else if (!(list[i] in done)) visit(list[i], depth + 1)
    }
    delete onpath[node]; done[node] = 1
  }
  function circle(from, to, back,    s, i) {
    s = ""; for (i = from; i <= to; ++i) s = s path[i] "/ -> "
    print "include circle: " s back "/"
  }')
if [ -n "$graph_faults" ]; then
  echo "$graph_faults"
  faults=$((faults + $(printf '%s\n' "$graph_faults" | wc -l)))
fi

if [ "$faults" -gt 0 ]; then
  echo "layer order: $faults fault(s) against it"
  exit 1
fi
echo "layer order: $checked include(s) checked, none against it; no two folders include each other, no circle"
