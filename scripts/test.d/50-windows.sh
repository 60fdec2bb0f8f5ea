#!/usr/bin/env bash
# The Windows build (needs the win dependency group), cross-built with
# mingw-w64 and run under wine without a display of its own:
#   1. kestrin.exe, kestrin-cli.exe and the unit tests for 32-bit Windows in
#      build-win32, linked statically; their headers and imports checked;
#      the zip.
#   2. Under wine, these 32-bit programs: the unit tests (run from a folder
#      that holds the sample data set, which some of them take apart);
#      kestrin-cli.exe against the native build (tests/e2e/wine_cli.sh);
#      kestrin.exe's window, one original action through its real file
#      dialog and the whole edit road through its real dialogs, each
#      action's files equal to the native kestrin-cli's
#      (tests/e2e/wine_window.sh).
# Wine's 32-bit loader is a 32-bit Linux program. Where the kernel runs no
# 32-bit code, scripts/deps/win.sh has registered an emulator for it; only
# where neither works does wine run the same sources built for 64-bit
# Windows (build-win64), and the stage says so loudly.
#
# The wine prefix is a 64-bit one, made by the native 64-bit wine once per
# machine outside the clone and reused (KESTRIN_WINEPREFIX, by default
# ~/.cache/kestrin/wine64); a lock beside it keeps two stages from using it
# at once. All wine programs of the stage share one wine server and one
# virtual X server. Prints the time each part takes. Screenshots land in
# BUILD/e2e-window/shots.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=$(nproc)

timings=()
# part NAME COMMAND...: runs one part and notes its time.
# Runs one part of the stage and notes its time; returns the part's own exit
# status, so that a failed part fails the stage.
part() {
  local name=$1 start=$SECONDS rc=0
  shift
  echo "--- $name"
  "$@" || rc=$?
  timings+=("$(printf '%4d s  %s' $((SECONDS - start)) "$name")")
  return "$rc"
}

# --- Native pieces: the reference outputs and the sample data ---------------
native_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target kestrin-cli sample_data -j"$jobs"
}

# --- Cross builds ------------------------------------------------------------
cross_build() {  # cross_build FOLDER TOOLCHAIN
  if [ -f "$1/CMakeCache.txt" ]; then
    cmake "$1" >/dev/null
  else
    cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="cmake/$2" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$1" -j"$jobs"
  cmake --build "$1" --target package_zip
}

# The programs are PE files for the wanted machine, GUI or console as meant,
# and import nothing but Windows' own DLLs (no C++ runtime, no thread DLL).
check_programs() {  # check_programs FOLDER OBJDUMP FORMAT
  local folder=$1 objdump=$2 format=$3 ok=0 exe dlls
  # (Headers read whole first: grep -q ending a pipe early would fail it.)
  local header
  for exe in "$folder/src/kestrin.exe" "$folder/src/kestrin-cli.exe" "$folder/tests/kestrin_tests.exe"; do
    header=$("$objdump" -f "$exe")
    grep -q "file format $format" <<<"$header" || { echo "FAIL: $exe is no $format program"; ok=1; }
    dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort -u | tr '\n' ' ')
    echo "$(basename "$exe") imports: $dlls"
    for dll in $dlls; do
      case "$dll" in
        KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMDLG32.DLL | COMCTL32.DLL | MSVCRT.DLL | ADVAPI32.DLL | SHELL32.DLL | OLE32.DLL) ;;
        *) echo "FAIL: $exe needs $dll"; ok=1 ;;
      esac
    done
  done
  header=$("$objdump" -p "$folder/src/kestrin.exe")
  grep -q 'Subsystem.*(Windows GUI)' <<<"$header" || { echo "FAIL: kestrin.exe is no GUI program"; ok=1; }
  header=$("$objdump" -p "$folder/src/kestrin-cli.exe")
  grep -q 'Subsystem.*(Windows CUI)' <<<"$header" || { echo "FAIL: kestrin-cli.exe is no console program"; ok=1; }
  local listing
  listing=$(cd "$folder" && cmake -E tar tf kestrin-windows-*.zip | sort | tr '\n' ' ')
  echo "package: $(ls "$folder"/kestrin-windows-*.zip): $listing"
  [ "$listing" = "Kestrin.ini README.txt kestrin-cli.exe kestrin.exe " ] || { echo "FAIL: package holds $listing"; ok=1; }
  # The README.txt the zip holds: CR LF line ends, every action covered.
  rm -rf "$folder/package-check" && mkdir -p "$folder/package-check"
  (cd "$folder/package-check" && cmake -E tar xf ../kestrin-windows-*.zip README.txt) &&
    python3 tests/e2e/package_readme_check.py "$folder/package-check/README.txt" . build/src/kestrin-cli || ok=1
  return $ok
}

part "native kestrin-cli and sample data" native_build
part "cross build, 32-bit Windows (build-win32)" cross_build build-win32 toolchain-mingw-i686.cmake
part "checks of the 32-bit programs and package" check_programs build-win32 i686-w64-mingw32-objdump pei-i386


# --- wine ---------------------------------------------------------------------
export WINEDEBUG=-all
# No prompts for wine's .NET and HTML engines, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINESERVER=/usr/lib/wine/wineserver64
unset DISPLAY
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  bits=32 run=build-win32
  export WINELOADER=/usr/lib/wine/wine
  # The emulator, when there is one, tells its version (QEMU_VERSION).
  emulator=$(QEMU_VERSION=1 "$WINELOADER" 2>/dev/null | sed -n 's/^\(qemu-i386 version [0-9.]*\).*/\1/p' || true)
  if [ -n "$emulator" ]; then
    ran="the 32-bit programs ran under wine, emulated by $emulator"
  else
    ran="the 32-bit programs ran under wine"
  fi
else
  bits=64 run=build-win64
  export WINELOADER=/usr/lib/wine/wine64
  ran="FALLBACK: the 64-bit build ran under wine; the 32-bit programs that users get did NOT run"
  cat <<'WARN'
!!! ==========================================================================
!!! This machine runs no 32-bit programs: wine's 32-bit loader doesn't start,
!!! and scripts/deps/win.sh could register no emulator for it (see its output).
!!! The 32-bit kestrin.exe, kestrin-cli.exe and unit tests are NOT run here:
!!! wine runs the same sources built for 64-bit Windows instead.
!!! ==========================================================================
WARN
  part "cross build, 64-bit Windows (build-win64)" cross_build build-win64 toolchain-mingw-x86_64.cmake
  part "checks of the 64-bit programs and package" check_programs build-win64 x86_64-w64-mingw32-objdump pei-x86-64
fi

export WINEPREFIX=${KESTRIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrin/wine64}
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
if ! flock -n 9; then
  echo "waiting for another stage to finish with $WINEPREFIX"
  flock -w 3600 9 || { echo "FAIL: the wine prefix $WINEPREFIX stayed in use"; exit 1; }
fi

xvfb_pid=""
stop_wine() {
  timeout 60 "$WINESERVER" -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_wine EXIT

# The prefix, made once by the native 64-bit wine with a server of its own
# that ends when it is done (its 32-bit half is set up by 32-bit programs,
# emulated where the kernel runs none: that takes a while). It counts as
# made once the marker is written, so a run cut short makes it anew.
make_prefix() {
  local log=$root/$run/wineboot.log
  mkdir -p "$root/$run"
  timeout 60 "$WINESERVER" -k 2>/dev/null || true
  timeout 60 "$WINESERVER" -w || true
  if [ -f "$WINEPREFIX/kestrin-prefix-made" ]; then
    echo "reusing $WINEPREFIX"
    return
  fi
  echo "making $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  WINEARCH=win64 timeout 1500 /usr/lib/wine/wine64 wineboot -i >"$log" 2>&1 || { cat "$log"; return 1; }
  timeout 1200 "$WINESERVER" -w || { echo "FAIL: wine's set-up of the prefix did not end"; return 1; }
  test -f "$WINEPREFIX/system.reg" || { cat "$log"; return 1; }
  "$WINELOADER" --version >"$WINEPREFIX/kestrin-prefix-made"
}
part "wine prefix" make_prefix

# One X server and one persistent wine server for every program from here
# on: the wine session's desktop then lives on the display that the window
# test looks at.
start_session() {
  local display=$root/$run/xvfb-display
  rm -f "$display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display" 2>"$root/$run/xvfb.log" &
  xvfb_pid=$!
  local end=$((SECONDS + 30))
  until [ -s "$display" ]; do
    [ "$SECONDS" -lt "$end" ] || { echo "FAIL: Xvfb did not start"; cat "$root/$run/xvfb.log"; return 1; }
    sleep 0.05
  done
  export XVFB_DISPLAY=":$(head -n1 "$display")"
  export DISPLAY=$XVFB_DISPLAY
  "$WINESERVER" -p
}
part "X server and wine server" start_session

failed=()
# wine_part NAME COMMAND...: a part under wine; a failure is noted, and the
# parts after it still run.
wine_part() {
  local name=$1
  shift
  part "$name" "$@" || failed+=("$name")
}

unit_tests() {
  local work=$root/$run/unit-tests rc=0
  rm -rf "$work" && mkdir -p "$work" && cp build/sample/* "$work/"
  (cd "$work" && timeout 2400 "$WINELOADER" "$root/$run/tests/kestrin_tests.exe") >"$run/unit-tests.log" 2>&1 || rc=$?
  grep -E '^\[  (FAILED|SKIPPED) \]|^\[==========\]|^\[  PASSED  \]' "$run/unit-tests.log" | sort -u
  [ "$rc" -eq 0 ] || echo "FAIL: the unit tests ended with $rc (log: $run/unit-tests.log)"
  return $rc
}
wine_part "unit tests under wine ($bits-bit)" unit_tests

wine_part "kestrin-cli.exe against the native build ($bits-bit)" \
  timeout 1800 bash tests/e2e/wine_cli.sh build/src/kestrin-cli "$run/src/kestrin-cli.exe" build/sample "$run/e2e-cli"

wine_part "kestrin.exe window under wine ($bits-bit)" \
  timeout 1200 bash tests/e2e/wine_window.sh "$run/src/kestrin.exe" build/sample "$run/e2e-cli/native/split" "$run/e2e-window" \
  build/src/kestrin-cli

stop_part() { timeout 60 "$WINESERVER" -k 2>/dev/null || true; }
part "end of the wine session" stop_part

echo "--- times"
printf '%s\n' "${timings[@]}"
echo "=== $ran"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed under wine: ${failed[*]}"
  exit 1
fi
