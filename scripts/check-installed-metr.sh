#!/usr/bin/env bash
# By hand only, as root, on a machine you may change: installs the package, runs Z210_Metr on a
# virtual screen as root and as a normal user (each run creates its settings file and saves with
# Ctrl+S), checks that nothing was written under /usr and that each file is in the user's
# ~/.config/Z210_Metr/, then removes the package and checks that nothing of it is left under /usr.
# Usage: scripts/check-installed-metr.sh DEB [USER]   (USER: a normal user, created when missing)
set -euo pipefail
[ $# -ge 1 ] && [ "$(id -u)" -eq 0 ] || { echo "usage (as root): $0 DEB [USER]" >&2; exit 2; }
deb="$(realpath "$1")"
user="${2:-z210check}"
fail() { echo "FAILED: $*" >&2; exit 1; }
"$(dirname "$0")/install-deps.sh" xvfb xdotool
! dpkg-query -W z210-bench-tools >/dev/null 2>&1 || fail "z210-bench-tools is installed already; left alone"
apt-get install -y "$deb" >/dev/null
stamp="$(mktemp)"
# Starts the window, saves with Ctrl+S once it shows, and ends it.
metr_session='xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "Z210_Metr & pid=\$!;
  xdotool search --sync --name Z210 windowactivate --sync key --clearmodifiers ctrl+s; sleep 2; kill \$pid"'
bash -c "cd /tmp && $metr_session"
[ -f /root/.config/Z210_Metr/Z210_Metr.ini ] || fail "root's run left no /root/.config/Z210_Metr/Z210_Metr.ini"
id "$user" >/dev/null 2>&1 || useradd -m "$user"
home="$(getent passwd "$user" | cut -d: -f6)"
su - "$user" -c "cd /tmp && $metr_session"
[ -f "$home/.config/Z210_Metr/Z210_Metr.ini" ] || fail "$user's run left no ~/.config/Z210_Metr/Z210_Metr.ini"
written="$(find /usr -newer "$stamp" -type f 2>/dev/null)"
[ -z "$written" ] || fail "written under /usr: $written"
apt-get remove -y z210-bench-tools >/dev/null
left="$(find /usr \( -iname '*z210*' \) 2>/dev/null)"
[ -z "$left" ] || fail "left under /usr after apt-get remove: $left"
echo "ok: settings in /root/.config and $home/.config, nothing written under /usr, nothing left after removal"
