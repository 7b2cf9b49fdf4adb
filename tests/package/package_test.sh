#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a private root and runs the
# programs from there as an installed copy runs: the files it must hold, the version, a demo
# download, an English report (made by dorvat-cli's report program in its private folder) that
# finds the packaged eng.xml, and the window started headless.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/dorvat_*_*.deb)
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"
root=$work/root

for f in usr/bin/dorvat usr/bin/dorvat-cli usr/libexec/dorvat/dorvat-cli-report usr/share/dorvat/eng.xml \
         usr/lib/udev/rules.d/70-dorvat.rules \
         usr/share/applications/dorvat.desktop usr/share/icons/hicolor/scalable/apps/dorvat.svg \
         usr/share/mime/packages/dorvat.xml usr/share/metainfo/example.dorvat.configurator.metainfo.xml \
         usr/share/man/man1/dorvat.1.gz usr/share/man/man1/dorvat-cli.1.gz \
         usr/share/bash-completion/completions/dorvat-cli usr/share/doc/dorvat/copyright \
         usr/share/doc/dorvat/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
for f in postinst postrm md5sums; do
  [ -f "$work/control/$f" ] || fail "the package lacks its $f"
done
# What desktops and software centres read must pass their own checkers.
desktop-file-validate "$root/usr/share/applications/dorvat.desktop" | grep -v '^$' | grep -v ': hint:' \
  && fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.dorvat.configurator.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
# Dependencies come from the binaries, so Qt's and hidapi's libraries are named.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libhidapi-hidraw0 libxlsxwriter libqt6sql6-sqlite; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$work/run" && mkdir "$work/cwd" && cd "$work/cwd"
cli=$root/usr/bin/dorvat-cli
"$cli" --version | grep -q '^dorvat-cli ' || fail "dorvat-cli --version"
"$cli" download --demo -o d.dvt >/dev/null 2>&1 || fail "demo download"
"$cli" report d.dvt --lang en -o r.pdf >/dev/null 2>"$work/report.err" || { cat "$work/report.err" >&2; fail "English report"; }
pdftotext r.pdf - | grep -q 'Document date' || fail "the report is not in English"

# The window: started headless, it must still be running when stopped.
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/dorvat" --demo >"$work/window.log" 2>&1
rc=$?
set -e
[ $rc -eq 124 ] || { cat "$work/window.log" >&2; fail "dorvat --demo ended by itself with $rc"; }
echo "package test: $(basename "$deb") holds what it should and runs"
