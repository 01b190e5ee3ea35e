#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quick no-op when all are present.
set -eu
pkgs="cmake g++ make ninja-build libgtest-dev libfltk1.3-dev libx11-dev libxft-dev libxext-dev libxrender-dev
libxfixes-dev libxcursor-dev libxinerama-dev libfontconfig-dev flex bison libfl-dev"
if [ "${1:-}" = "--test" ]; then
  pkgs="$pkgs xvfb xauth xdotool libxtst-dev imagemagick berkeley-abc ghdl"
  pkgs="$pkgs qpdf poppler-utils ghostscript"
  pkgs="$pkgs mono-mcs libsystemc-dev texlive-latex-base"
  pkgs="$pkgs fig2dev"
  pkgs="$pkgs gcc-avr avr-libc arduino-core-avr"
  pkgs="$pkgs clang"
fi
# --i386 (with or after --test): the 32-bit build, run under qemu-i386.
i386=0
case " $* " in *" --i386 "*) i386=1 ;; esac
if [ $i386 = 1 ]; then
  pkgs="$pkgs g++-multilib qemu-user libgtest-dev:i386 libfltk1.3-dev:i386 libx11-dev:i386
libxft-dev:i386 libxext-dev:i386 libxrender-dev:i386 libxfixes-dev:i386 libxcursor-dev:i386
libxinerama-dev:i386 libfontconfig-dev:i386 libxtst-dev:i386"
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
if [ $i386 = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get -o DPkg::Lock::Timeout=300 update -q
apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends --no-remove $missing
