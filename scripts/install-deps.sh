#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those that are missing. Further package
# names given as arguments are installed the same way (the screenshot script's tools).
# imagemagick renders the program's icon; man-db renders the man pages in a test; dpkg-dev and file let
# CPack read the package's dependencies; desktop-file-utils and appstream check the desktop files;
# pyvisa with its pure-Python backend drives the SCPI server's end-to-end tests, lxi-tools too over
# VXI-11, which both find through rpcbind; python3 alone runs the FolderRules check.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev qt6-svg-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
          imagemagick man-db dpkg-dev file desktop-file-utils appstream python3 python3-pyvisa python3-pyvisa-py
          rpcbind lxi-tools
          "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
