#!/usr/bin/env bash
# wine for 32-bit programs: Debian's wine with wine32 from the i386
# architecture, which this adds to dpkg once when it is missing.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
if installed wine && installed wine32:i386; then exit 0; fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "== installing: wine wine32:i386"
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends wine wine32:i386
