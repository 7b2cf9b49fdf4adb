#!/bin/bash
# The command line stands without the window: its link line names no window library and its
# program holds none of the window's code.
# Usage: cli_link_test.sh BUILD_DIR
build=${1:?build folder}
cli=$build/dorvat-cli
[ -x "$cli" ] || { echo "no $cli"; exit 2; }

if [ -f "$build/CMakeFiles/dorvat-cli.dir/link.txt" ]; then
  line=$(cat "$build/CMakeFiles/dorvat-cli.dir/link.txt")
elif [ -f "$build/build.ninja" ]; then
  # Ninja: the block of the link statement whose output is dorvat-cli.
  line=$(awk '/^build dorvat-cli: /{on=1; next} on && /^build /{exit} on' "$build/build.ninja")
else
  echo "no link line found in $build"; exit 2
fi
[ -n "$line" ] || { echo "no link line for dorvat-cli in $build"; exit 2; }
status=0
if grep -q 'dorvat_gui' <<<"$line"; then
  echo "dorvat-cli links the window library:"; grep -o '[^ ]*dorvat_gui[^ ]*' <<<"$line" | sort -u
  status=1
fi
windows=$(nm -C "$cli" | grep -c 'TMainForm')
if [ "$windows" != 0 ]; then
  echo "dorvat-cli holds $windows symbols of the main window"; status=1
fi
[ "$status" = 0 ] && echo "dorvat-cli links no window library"
exit $status
