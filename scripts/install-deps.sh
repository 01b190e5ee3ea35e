#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quick no-op when all are present.
set -eu
pkgs="cmake g++ make libgtest-dev libfltk1.3-dev libx11-dev libxft-dev libxext-dev libxrender-dev
libxfixes-dev libxcursor-dev libxinerama-dev libfontconfig-dev flex bison libfl-dev"
if [ "${1:-}" = "--test" ]; then
  pkgs="$pkgs xvfb xauth xdotool imagemagick berkeley-abc ghdl clang"
  pkgs="$pkgs qpdf poppler-utils ghostscript"
  pkgs="$pkgs mono-mcs libsystemc-dev texlive-latex-base"
fi
missing=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "missing packages:$missing (run as root to install them)" >&2
  exit 1
fi
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=300 update -q
apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends $missing
