#!/usr/bin/env bash
# The Windows build (needs the win dependency group), cross-built with
# mingw-w64 and run under wine without a display of its own:
#   1. kestrin.exe and kestrin-cli.exe for 32-bit Windows in build-win32,
#      linked statically; their headers and imports checked; the zip.
#   2. The build that wine runs: the 32-bit one where this machine runs
#      32-bit programs, else the same sources built for 64-bit Windows
#      (build-win64) - wine's 32-bit loader is a 32-bit Linux program, and
#      some kernels run none.
#   3. Under wine: the unit tests; kestrin-cli.exe over the sample data,
#      byte-identical to the native build's outputs; kestrin.exe's window
#      and one action through its real file dialog (tests/e2e/wine_window.sh).
# Prints the time each part takes. Screenshots land in BUILD/e2e-window/shots.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=$(nproc)

timings=()
# part NAME COMMAND...: runs one part and notes its time.
part() {
  local name=$1 start=$SECONDS
  shift
  echo "--- $name"
  "$@"
  timings+=("$(printf '%4d s  %s' $((SECONDS - start)) "$name")")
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
        KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMDLG32.DLL | MSVCRT.DLL | ADVAPI32.DLL | SHELL32.DLL) ;;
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
  return $ok
}

part "native kestrin-cli and sample data" native_build
part "cross build, 32-bit Windows (build-win32)" cross_build build-win32 toolchain-mingw-i686.cmake
part "checks of the 32-bit programs and package" check_programs build-win32 i686-w64-mingw32-objdump pei-i386

# --- wine ---------------------------------------------------------------------
export WINEDEBUG=-all
# No prompts for wine's .NET and HTML engines, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  run=build-win32
  export WINELOADER=/usr/lib/wine/wine WINEARCH=win32
else
  echo "note: this machine runs no 32-bit programs (its kernel has no 32-bit emulation):"
  echo "      wine runs the same sources built for 64-bit Windows"
  run=build-win64
  part "cross build, 64-bit Windows (build-win64)" cross_build build-win64 toolchain-mingw-x86_64.cmake
  part "checks of the 64-bit programs and package" check_programs build-win64 x86_64-w64-mingw32-objdump pei-x86-64
  export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64 WINEARCH=win64
fi
export WINEPREFIX=$root/$run/wine
stop_wine() { "${WINESERVER:-wineserver}" -k 2>/dev/null || true; }
trap stop_wine EXIT

start_wine() {
  timeout 300 "$WINELOADER" wineboot -i >"$root/$run/wineboot.log" 2>&1 || true
  timeout 120 "${WINESERVER:-wineserver}" -w
  test -f "$WINEPREFIX/system.reg"
}
part "wine prefix ($run/wine)" start_wine

unit_tests() {
  local rc=0
  timeout 900 "$WINELOADER" "$run/tests/kestrin_tests.exe" >"$run/unit-tests.log" 2>&1 || rc=$?
  grep -E '^\[  (FAILED|SKIPPED) \]|^\[==========\]|^\[  PASSED  \]' "$run/unit-tests.log" | sort -u
  return $rc
}
part "unit tests under wine" unit_tests

# kestrin-cli.exe and the native kestrin-cli run every action on the sample
# data; their outputs must be the same, byte for byte.
cli_outputs() {
  local work=$root/$run/e2e-cli
  rm -rf "$work"
  mkdir -p "$work/in"
  cp build/sample/* "$work/in/"
  cp "$run/src/kestrin-cli.exe" "$work/"
  local native=$root/build/src/kestrin-cli
  (
    cd "$work"
    set -e
    "$native" split in/gtmode_data.dat --out native/split --settings in/Kestrin.ini
    "$native" strings in/jpn_unistrdb.dat --out native/strings --settings in/Kestrin.ini
    "$native" construct native/split/31.d --strings native/strings/jpn_unistrdb.dat.txt --out native/construct --settings in/Kestrin.ini
    "$native" devtext in/gtmode_data_dev.dat --out native/devtext --settings in/Kestrin.ini
    # Windows paths, backslashes and all.
    "$WINELOADER" kestrin-cli.exe split 'in\gtmode_data.dat' --out 'win\split' --settings 'in\Kestrin.ini'
    "$WINELOADER" kestrin-cli.exe strings 'in\jpn_unistrdb.dat' --out 'win\strings' --settings 'in\Kestrin.ini'
    "$WINELOADER" kestrin-cli.exe construct 'win\split\31.d' --strings 'win\strings\jpn_unistrdb.dat.txt' --out 'win\construct' --settings 'in\Kestrin.ini'
    "$WINELOADER" kestrin-cli.exe devtext 'in\gtmode_data_dev.dat' --out 'win\devtext' --settings 'in\Kestrin.ini'
  )
  echo "outputs: $(find "$work/native" -type f | wc -l) native, $(find "$work/win" -type f | wc -l) from kestrin-cli.exe"
  diff -r "$work/native" "$work/win" && echo "kestrin-cli.exe writes the same bytes as the native build"
}
part "kestrin-cli.exe over the sample data" cli_outputs

part "kestrin.exe window under wine" \
  bash tests/e2e/wine_window.sh "$run/src/kestrin.exe" build/sample "$run/e2e-cli/native/split" "$run/e2e-window"

echo "--- times"
printf '%s\n' "${timings[@]}"
