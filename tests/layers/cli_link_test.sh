#!/bin/bash
# The command line stands without the window, and dorvat-cli without the report's drawing: its
# link line names neither the window nor the report library nor Qt Gui/Widgets, and the program
# loads none of them; its report program, dorvat-cli-report, links no window library. Neither
# program holds any of the window's code.
# Usage: cli_link_test.sh BUILD_DIR
build=${1:?build folder}
status=0

# The link line of the program `$1` of the build folder.
link_line() {
  if [ -f "$build/CMakeFiles/$1.dir/link.txt" ]; then
    cat "$build/CMakeFiles/$1.dir/link.txt"
  elif [ -f "$build/build.ninja" ]; then
    # Ninja: the block of the link statement whose output is the program.
    awk -v out="build $1: " 'index($0, out) == 1 {on=1; next} on && /^build /{exit} on' "$build/build.ninja"
  fi
}

# refuse PROGRAM WHAT PATTERN: the program's link line must not match PATTERN.
refuse() {
  local hits
  hits=$(grep -oE "[^ ]*($3)[^ ]*" <<<"${lines[$1]}" | sort -u)
  if [ -n "$hits" ]; then
    echo "$1 links $2:"; echo "$hits"; status=1
  fi
}

declare -A lines
for program in dorvat-cli dorvat-cli-report; do
  [ -x "$build/$program" ] || { echo "no $build/$program"; exit 2; }
  lines[$program]=$(link_line "$program")
  [ -n "${lines[$program]}" ] || { echo "no link line for $program in $build"; exit 2; }
  windows=$(nm -C "$build/$program" | grep -c 'TMainForm')
  if [ "$windows" != 0 ]; then
    echo "$program holds $windows symbols of the main window"; status=1
  fi
  refuse "$program" "the window library" 'dorvat_gui'
done
refuse dorvat-cli "the report library" 'dorvat_report'
refuse dorvat-cli "Qt Gui, Widgets or PrintSupport" 'Qt6?(Gui|Widgets|PrintSupport|OpenGL)|QCustomPlot|qcustomplot'
loaded=$(readelf -d "$build/dorvat-cli" | grep -oE 'lib(Qt6(Gui|Widgets|PrintSupport|OpenGL)|QCustomPlot|qcustomplot)[^]]*')
if [ -n "$loaded" ]; then
  echo "dorvat-cli loads:"; echo "$loaded"; status=1
fi
[ "$status" = 0 ] && echo "dorvat-cli links neither the window nor the report library; dorvat-cli-report no window library"
exit $status
