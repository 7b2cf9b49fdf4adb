#!/usr/bin/env bash
# With every package present (make test installed them first), scripts/bootstrap must not run apt
# or sudo at all: stand-ins that only record their calls come first on the PATH.
set -euo pipefail
source_dir=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$stubs" > "$stubs/$tool"
  chmod +x "$stubs/$tool"
done
PATH="$stubs:$PATH" "$source_dir/scripts/bootstrap"
if [ -s "$stubs/calls" ]; then
  echo "FAILED: bootstrap ran with everything installed:" >&2
  cat "$stubs/calls" >&2
  exit 1
fi
echo "bootstrap test: nothing to install, no apt run"
