#!/usr/bin/env bash
# Installs the Debian packages that the named groups need (base, gui, win,
# fuzz, ...): scripts/deps/GROUP.txt lists packages, one a line; an optional
# scripts/deps/GROUP.sh does set-up of its own (run after the packages).
# Only what is missing is installed; apt-get update runs once, when needed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export DEBIAN_FRONTEND=noninteractive
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi

missing=()
for group in "$@"; do
  list="$here/deps/$group.txt"
  [ -f "$list" ] || continue
  while read -r pkg; do
    pkg=${pkg%%#*}; pkg=$(echo "$pkg" | xargs)
    [ -n "$pkg" ] || continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done <"$list"
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
for group in "$@"; do
  if [ -f "$here/deps/$group.sh" ]; then bash "$here/deps/$group.sh"; fi
done
