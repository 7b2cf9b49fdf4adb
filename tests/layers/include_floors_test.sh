#!/bin/bash
# Every #include "..." must point along the layers: a library includes only itself and the
# libraries below it, and inside gui/ a room includes only its own floor and the floors below.
# Usage: include_floors_test.sh SOURCE_DIR
cd "${1:?source folder}" || exit 2

# Libraries and what each may include.
libraries="core sim report gui cli"
allowed="core:core sim:core,sim report:core,report gui:core,sim,report,gui cli:core,sim,report,cli"
# gui's rooms, lowest first: a room may include its own files and those of the rooms before it.
floors="app monitor views config calibration archive reports files wiring"

dirs=$(for d in $libraries; do [ -d "$d" ] && echo "$d"; done)
[ -n "$dirs" ] || { echo "no sources under $PWD"; exit 2; }
# shellcheck disable=SC2086
grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $dirs | sort |
awk -v allowed="$allowed" -v floors="$floors" -v libraries="$libraries" '
BEGIN {
    n = split(allowed, pairs, " ")
    for (i = 1; i <= n; ++i) {
        split(pairs[i], kv, ":"); m = split(kv[2], to, ",")
        for (j = 1; j <= m; ++j) may[kv[1] "/" to[j]] = 1
    }
    n = split(libraries, libs, " "); for (i = 1; i <= n; ++i) library[libs[i]] = 1
    n = split(floors, rooms, " "); for (i = 1; i <= n; ++i) floor[rooms[i]] = i
    status = 0
}
{
    split($0, at, ":"); file = at[1]; line = at[2]
    if (!match($0, /"[^"]*"/)) next
    target = substr($0, RSTART + 1, RLENGTH - 2)
    if (index(target, "/") == 0) next          # generated (ui_*.h) or a file beside it
    split(file, f, "/"); split(target, t, "/")
    if (!(t[1] in library)) next               # not one of the libraries (fuzz/, tests/ ...)
    if (!((f[1] "/" t[1]) in may)) {
        printf "%s:%s: %s/ may not include %s\n", file, line, f[1], target; status = 1; next
    }
    # dorvat-cli links no report library: only its report program (cli/report/) draws.
    if (f[1] == "cli" && t[1] == "report" && f[2] != "report") {
        printf "%s:%s: only cli/report/ may include %s\n", file, line, target; status = 1; next
    }
    if (f[1] != "gui" || t[1] != "gui" || index(f[2], ".")) next   # gui/main.cpp assembles everything
    if (!(f[2] in floor) || !(t[2] in floor)) {
        room = (f[2] in floor) ? t[2] : f[2]
        printf "%s:%s: gui/%s/ is no floor: add it to the floors here and in docs/architecture.md\n", file, line, room
        status = 1
    } else if (floor[t[2]] > floor[f[2]]) {
        printf "%s:%s: gui/%s/ may not include the higher floor %s\n", file, line, f[2], target; status = 1
    }
}
END {
    if (status == 0) print "every include points along the layers"
    exit status
}'
