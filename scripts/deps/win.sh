#!/usr/bin/env bash
# wine: Debian's wine with wine32 from the i386 architecture (added to dpkg
# once when it is missing) for 32-bit programs, and wine64 for 64-bit ones.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
if installed wine && installed wine32:i386 && installed wine64; then exit 0; fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "== installing: wine wine32:i386 wine64"
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends wine wine32:i386 wine64
