#!/usr/bin/env bash
# Checks the built programs named as arguments, without a display and on an empty simulated bench:
# -V and --version print one line "NAME VERSION"; --help answers; --help-man is a man page that
# man renders without a warning, with the sections every page has and every option --help lists;
# an unknown option ends with code 2 and a hint (not Z210_Clock, whose argument is a device number).
set -uo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '[bench]\nboards = 0\nmodules = 0\n' >"$work/bench.ini"
export Z210_SIM_CONFIG="$work/bench.ini"
unset Z210_API_LIBRARY DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
status=0
fail() { echo "FAIL: $*"; status=1; }

for program in "$@"; do
  name="$(basename "$program")"
  short="$("$program" -V </dev/null 2>&1)" || fail "$name -V exits with $?"
  long="$("$program" --version </dev/null 2>&1)" || fail "$name --version exits with $?"
  [[ "$short" =~ ^$name\ [0-9]+(\.[0-9]+)+$ ]] || fail "$name -V says '$short'"
  [ "$short" = "$long" ] || fail "$name: -V says '$short', --version '$long'"
  "$program" --help </dev/null >"$work/help.txt" 2>&1 || fail "$name --help exits with $?"
  "$program" --help-man </dev/null >"$work/$name.1" 2>&1 || fail "$name --help-man exits with $?"
  MANWIDTH=100 man --warnings -l "$work/$name.1" >"$work/page.txt" 2>"$work/warnings.txt" || fail "man cannot render $name's page"
  [ -s "$work/warnings.txt" ] && fail "man warns about $name's page: $(head -3 "$work/warnings.txt")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS EXAMPLES ENVIRONMENT FILES "EXIT STATUS"; do
    grep -q "^$section\$" "$work/page.txt" || fail "$name's page has no $section"
  done
  options="$(grep -oE '^  -[-a-zA-Z0-9]+(, -[-a-zA-Z0-9]+)?' "$work/help.txt" | grep -oE '\-[-a-zA-Z0-9]+' | sort -u)"
  [ -n "$options" ] || fail "$name --help lists no option"
  for option in $options; do
    grep -qe "$option" "$work/page.txt" || fail "$name's page does not name $option"
  done
  if [ "$name" != Z210_Clock ]; then
    "$program" --no-such-option </dev/null >/dev/null 2>"$work/error.txt"
    code=$?
    [ $code = 2 ] || fail "$name --no-such-option exits with $code"
    grep -q -e '--help' "$work/error.txt" || fail "$name --no-such-option gives no hint: $(cat "$work/error.txt")"
  fi
  echo "$name: $(echo "$options" | wc -l) options in --help and the man page; $short"
done
exit $status
