#!/usr/bin/env bash
# package_test.sh BUILD_DIR: makes the Debian package from a release build,
# unpacks it into a scratch folder and runs the program from there.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libqt6widgets6*) ;; *) echo "package_test: Depends lacks Qt: $depends"; exit 1 ;; esac
dpkg -x "$deb" "$scratch/root"
pasrun="$scratch/root/usr/bin/pasrun"
"$pasrun" --version | grep -q '^pasrun ' || { echo "package_test: --version failed"; exit 1; }
[ -f "$scratch/root/usr/share/man/man1/pasrun.1" ] || [ -f "$scratch/root/usr/share/man/man1/pasrun.1.gz" ] ||
  { echo "package_test: no manual page"; exit 1; }
[ -f "$scratch/root/usr/share/org.kde.syntax-highlighting/syntax/pasrun.xml" ] || { echo "package_test: no syntax file"; exit 1; }
out=$(cd "$scratch" && QT_QPA_PLATFORM=offscreen "$pasrun" --console "$scratch/root/usr/share/doc/pasrun/examples/hello.pas")
[ "$out" = "Hello, world!" ] || { echo "package_test: hello.pas printed '$out'"; exit 1; }
echo "package_test: $(basename "$deb") ok ($depends)"
