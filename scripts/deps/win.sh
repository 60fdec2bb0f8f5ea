#!/usr/bin/env bash
# wine: Debian's wine with wine32 from the i386 architecture (added to dpkg
# once when it is missing) for 32-bit programs, and wine64 for 64-bit ones.
#
# Wine's 32-bit loader (/usr/lib/wine/wine) is a 32-bit Linux program. A
# kernel built without 32-bit support refuses it ("Exec format error"); there
# the user-mode emulator qemu-i386-static (package qemu-user-static) is
# registered with the kernel's binfmt_misc for 32-bit x86 ELF programs, so
# that the loader, and with it the 32-bit Windows programs, run emulated.
#
# The emulator must be 8.1 or newer: older releases search the emulated
# address space page by page for every mapping without a fixed address, and
# wine reserves most of that space, so one start of a 32-bit Windows program
# costs minutes of processor time (measured: 227 s for a program that prints
# one line, with 7.2; 1.2 s with 10.0). Where the distribution's own release
# is older, the one of its backports suite is taken (Debian).
#
# A machine that runs the loader natively is left as it is. Registering
# needs root; where it is impossible this says so, and the Windows stage
# falls back to the 64-bit build.
#
# Last, win_libs.sh builds the workbook libraries for both cross builds from
# Debian's sources (once; later runs find them built).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
if ! { installed wine && installed wine32:i386 && installed wine64; }; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  echo "== installing: wine wine32:i386 wine64"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends wine wine32:i386 wine64
fi

loader=/usr/lib/wine/wine
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
emulator=/usr/bin/qemu-i386-static
runs_32bit() { "$loader" --version >/dev/null 2>&1; }
# The version of the emulator that runs the loader, empty when it runs
# natively or not at all (the emulator reads its options from QEMU_*
# variables too: QEMU_VERSION prints its version).
# The loader run natively with no program prints its usage and fails: that
# failure must not end this script (pipefail, set -e).
emulated_by() { { QEMU_VERSION=1 "$loader" 2>/dev/null || true; } | sed -n 's/^qemu-i386 version \([0-9][0-9.]*\).*/\1/p'; }
# new_enough VERSION: 8.1 or later.
new_enough() { [ "$(printf '%s\n' 8.1 "$1" | sort -V | head -n1)" = 8.1 ]; }
package_version() { dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null | sed 's/^[0-9]*://; s/[^0-9.].*//'; }

# Makes wine's 32-bit loader start where it doesn't, or runs too slowly.
set_up_32bit_loader() {
  if runs_32bit; then
    version=$(emulated_by)
    if [ -z "$version" ]; then return 0; fi  # natively
    if new_enough "$version"; then return 0; fi
    echo "== wine's 32-bit loader runs emulated by qemu $version, which is too slow here"
  else
    echo "== wine's 32-bit loader does not start here: $("$loader" --version 2>&1 | head -n1)"
  fi

  # The emulator: the distribution's, or its backports' when that is too old.
  if ! installed qemu-user-static; then
    echo "== installing: qemu-user-static (to run 32-bit x86 programs emulated)"
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends qemu-user-static
  fi
  if ! new_enough "$(package_version)"; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    # The mirror that serves the release's main suite serves its backports.
    mirror=$(apt-cache policy | awk -v suite="$codename/main" '$3 == suite { print $2; exit }')
    if [ -n "$codename" ] && [ -n "$mirror" ]; then
      if ! apt-cache policy | awk '{ print $3 }' | grep -q "^$codename-backports/"; then
        echo "== adding the suite $codename-backports ($mirror) to apt's sources, for a newer qemu"
        echo "deb $mirror $codename-backports main" | $sudo tee "/etc/apt/sources.list.d/$codename-backports.list" >/dev/null
      fi
      $sudo apt-get update -q
      echo "== installing: qemu-user-static from $codename-backports"
      $sudo apt-get install -y -q --no-install-recommends -t "$codename-backports" qemu-user-static ||
        echo "warning: no qemu-user-static from $codename-backports"
    fi
    new_enough "$(package_version)" ||
      echo "warning: qemu-user-static $(package_version) is older than 8.1: every start of a 32-bit program takes minutes"
  fi

  if [ ! -e "$binfmt/register" ]; then
    echo "== mounting binfmt_misc at $binfmt"
    $sudo mount -t binfmt_misc binfmt_misc "$binfmt" || echo "warning: binfmt_misc could not be mounted"
  fi
  if [ -e "$binfmt/register" ]; then
    # An entry of this name holds the emulator it was registered with (an
    # older one, or one that doesn't start the loader): it is replaced.
    if [ -e "$entry" ]; then
      echo "== removing the entry qemu-i386: $(tr '\n' ' ' <"$entry")"
      echo -1 | $sudo tee "$entry" >/dev/null
    fi
    # The magic and mask that qemu's binfmt set-up gives i386 (Debian ships it
    # as binfmt.d/qemu-i386.conf on other architectures): an ELF header of
    # class 32-bit, little-endian, version 1, of type executable or shared
    # object (e_type 2 or 3), for machine 3 (x86). F: the kernel opens the
    # emulator now and keeps it open, so the entry holds in every folder,
    # chroot and mount namespace.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo "== registering $emulator for 32-bit x86 programs ($entry, flag F)"
    printf ':qemu-i386:M::%s:%s:%s:F' "$magic" "$mask" "$emulator" | $sudo tee "$binfmt/register" >/dev/null ||
      echo "warning: the registration was refused"
  fi

  if runs_32bit; then
    echo "== wine's 32-bit loader runs now, emulated by qemu $(emulated_by): $("$loader" --version 2>&1)"
  else
    echo "warning: wine's 32-bit loader still does not start; the Windows stage will run the 64-bit build instead"
  fi
}
set_up_32bit_loader

# The workbook libraries for the cross builds, built from Debian's sources.
bash "$(dirname "$0")/win_libs.sh"
