#!/usr/bin/env bash
# Checks the install rules and the Debian package of a built tree (run by CTest as the test
# "packaging"). Usage: scripts/check-package.sh BUILD_DIR [PROGRAM...]
#  1. cmake --install into a temporary prefix lays out bin/, lib/, share/applications,
#     share/icons, share/metainfo and share/man, with a man page for every program; the desktop
#     entry passes desktop-file-validate and the metainfo appstreamcli validate.
#  2. cpack -G DEB builds the package, with its dependencies declared; unpacked (dpkg-deb -x),
#     no program lacks a shared library, each PROGRAM named (all of them when none is) answers
#     --help with exit code 0 and --version with "NAME VERSION", and Z210_Measure lists the
#     simulated devices, also through the packaged simulator library.
#  3. dpkg installs the package into an empty root of its own and removes it, leaving no file
#     (the package has no maintainer scripts, which dpkg would run in that root).
#     Its dependencies are not in that root: they are checked as declared, in step 2.
#  4. Only with Z210_DEB_SYSTEM_INSTALL=1 (as root, the package not installed yet): dpkg -i on
#     this machine, the programs run from /usr/bin, dpkg -r removes every file again.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [PROGRAM...]" >&2; exit 2; }
build="$(realpath "$1")"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }
# Runs a program with no input and a time limit, so a program that waits can never hang the check.
run() { timeout 20 "$@" </dev/null; }

# The installed tree under ROOT (a prefix, or usr/ of an unpacked package): the layout, the man
# pages, the icon and the validity of the desktop files. Sets app_id and programs.
check_tree() {
  local root="$1" dir
  for dir in bin lib share/applications share/icons/hicolor share/metainfo share/man/man1; do
    [ -n "$(ls -A "$root/$dir" 2>/dev/null)" ] || fail "$root/$dir is missing or empty"
  done
  mapfile -t programs < <(ls "$root/bin")
  local program
  for program in "${programs[@]}"; do
    gzip -cd "$root/share/man/man1/$program.1.gz" | grep -q '^\.TH' || fail "no man page for $program"
  done
  [ -f "$root/lib/z210/sim/libz210sim.so" ] || fail "lib/z210/sim/libz210sim.so is missing"
  local desktop
  desktop="$(ls "$root"/share/applications/*.desktop)"
  app_id="$(basename "$desktop" .desktop)"
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
  appstreamcli validate --pedantic --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli validate $app_id.metainfo.xml"; }
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
  [ -x "$root/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" ] || fail "the desktop entry starts no installed program"
  [ -f "$root/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon $app_id.svg"
  local size
  for size in 16 32 48 256; do
    [ "$(identify -format '%wx%h' "$root/share/icons/hicolor/${size}x$size/apps/$app_id.png")" = "${size}x$size" ] ||
      fail "no ${size}x$size icon"
  done
}

echo "== cmake --install $build --prefix $work/prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"
ok "layout, ${#programs[@]} programs (${programs[*]}) with man pages, $app_id desktop entry and metainfo"

echo "== cpack -G DEB"
# The check inspects the package of whatever build it is given, a native one too.
(cd "$build" && Z210_NATIVE_PACKAGE=1 cpack -G DEB -B "$work/deb" >"$work/cpack.txt" 2>&1) || { cat "$work/cpack.txt" >&2; fail "cpack"; }
deb="$(ls "$work"/deb/*.deb)"
package="$(dpkg-deb -f "$deb" Package)"
version="$(dpkg-deb -f "$deb" Version)"
version="${version%-*}"  # the programs' version, without the package's revision
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends names no Qt Widgets: $depends"
ok "$(basename "$deb"), Depends: $depends"
if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.txt" 2>&1 || true
  ! grep -q '^E:' "$work/lintian.txt" || { cat "$work/lintian.txt" >&2; fail "lintian reports errors"; }
  ok "lintian: no error ($(grep -c '^W:' "$work/lintian.txt") warnings, packaging/README.md explains them)"
fi

dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr"
bin="$work/root/usr/bin"
for program in "${programs[@]}"; do
  ! ldd "$bin/$program" | grep -q 'not found' || fail "$program lacks a shared library: $(ldd "$bin/$program" | grep 'not found')"
done
[ $# -gt 0 ] || set -- "${programs[@]}"
for program in "$@"; do
  run "$bin/$program" --help >"$work/help.txt" || fail "$program --help ends with $?"
  [ -s "$work/help.txt" ] || fail "$program --help prints nothing"
  answer="$(run "$bin/$program" --version)" || fail "$program --version ends with $?"
  [ "$answer" = "$program $version" ] || fail "$program --version says '$answer', not '$program $version'"
done
ok "unpacked: the libraries of ${programs[*]}; --help and --version of $*"
run "$bin/Z210_Measure" --list | grep -q 21040517 || fail "the packaged Z210_Measure lists no simulated board"
Z210_API_LIBRARY="$work/root/usr/lib/z210/sim/libz210sim.so" run "$bin/Z210_Measure" --list | grep -q 21040517 ||
  fail "the packaged Z210_Measure lists no board through the packaged simulator library"
ok "the packaged Z210_Measure lists the simulated devices, built in and through Z210_API_LIBRARY"

echo "== dpkg -i and dpkg -r in an empty root"
root="$work/dpkg-root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends)
"${dpkg_root[@]}" -i "$deb" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt" >&2; fail "dpkg -i"; }
[ -x "$root/usr/bin/Z210_Metr" ] || fail "dpkg -i installed no Z210_Metr"
"${dpkg_root[@]}" -r "$package" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt" >&2; fail "dpkg -r"; }
left="$(find "$root" -path "$root/var/lib/dpkg" -prune -o -type f -print)"
[ -z "$left" ] || fail "dpkg -r left $left"
ok "installed and removed cleanly"

if [ "${Z210_DEB_SYSTEM_INSTALL:-0}" = 1 ]; then
  echo "== dpkg -i and dpkg -r on this machine"
  [ "$(id -u)" -eq 0 ] || fail "Z210_DEB_SYSTEM_INSTALL=1 needs root"
  ! dpkg-query -W "$package" >/dev/null 2>&1 || fail "$package is already installed here; left alone"
  dpkg -i "$deb" || { dpkg -r "$package" >/dev/null 2>&1 || true; fail "dpkg -i $deb"; }
  mapfile -t files < <(dpkg -L "$package")
  status=0
  for program in "$@"; do run "/usr/bin/$program" --help >/dev/null || status=1; done
  answer="$(run /usr/bin/Z210_Metr --version)" || status=1
  dpkg -r "$package"
  [ "$status" = 0 ] || fail "an installed program did not run"
  [ "$answer" = "Z210_Metr $version" ] || fail "the installed Z210_Metr --version says '$answer'"
  for file in "${files[@]}"; do
    [ -d "$file" ] || [ ! -e "$file" ] || fail "dpkg -r left $file"
  done
  ok "installed on this machine, ran, removed cleanly"
fi
echo "packaging checks passed"
