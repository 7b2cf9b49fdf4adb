#!/bin/bash
# Every #include "..." must point along the layers: a library includes only itself and the
# libraries below it, and inside gui/ a room includes only its own floor and the floors below.
# Usage: include_floors_test.sh SOURCE_DIR
cd "${1:?source folder}" || exit 2

# Libraries, lowest first, and what each may include.
declare -A allowed=(
  [core]="core"
  [sim]="core sim"
  [report]="core report"
  [gui]="core sim report gui"
  [cli]="core sim report cli"
)
# gui's rooms, lowest first: a room may include its own files and those of the rooms before it.
floors=(app monitor views config calibration archive reports files wiring)
floor_of() {
  local i
  for i in "${!floors[@]}"; do
    [ "${floors[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

status=0
while IFS=: read -r file line text; do
  target=$(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*|\1|p' <<<"$text")
  [ -n "$target" ] || continue
  from=${file%%/*}
  to=${target%%/*}
  [ "$to" = "$target" ] && continue  # generated (ui_*.h) or a file beside it
  [ -n "${allowed[$to]+x}" ] || continue  # not one of the libraries (fuzz/, tests/ ...)
  if [[ " ${allowed[$from]} " != *" $to "* ]]; then
    echo "$file:$line: $from/ may not include $target"
    status=1
    continue
  fi
  [ "$from" = gui ] && [ "$to" = gui ] || continue
  room=$(cut -d/ -f2 <<<"$file")
  [[ "$room" == *.* ]] && continue  # gui/main.cpp assembles everything
  toroom=$(cut -d/ -f2 <<<"$target")
  a=$(floor_of "$room")
  b=$(floor_of "$toroom")
  if [ "$a" -lt 0 ] || [ "$b" -lt 0 ]; then
    echo "$file:$line: gui/$([ "$a" -lt 0 ] && echo "$room" || echo "$toroom")/ is no floor: add it to the floors here and in docs/architecture.md"
    status=1
  elif [ "$b" -gt "$a" ]; then
    echo "$file:$line: gui/$room/ may not include the higher floor $target"
    status=1
  fi
done < <(for dir in "${!allowed[@]}"; do
           [ -d "$dir" ] && grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir"
         done | sort)

[ "$status" = 0 ] && echo "every include points along the layers"
exit $status
