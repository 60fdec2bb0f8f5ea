#!/usr/bin/env bash
# kestrin-cli.exe under wine against the native kestrin-cli:
#   wine_cli.sh NATIVE_CLI WINDOWS_CLI SAMPLE_FOLDER WORK_FOLDER
# WINELOADER names the wine loader that runs WINDOWS_CLI; WINEPREFIX and the
# other wine variables come from the caller. Each line of the table below is
# run by both programs in WORK_FOLDER with the same arguments (as Windows
# paths for the Windows program). Both must end with the exit status that the
# line gives and print the same standard output (the Windows program may end
# its lines with CR LF, as text written to a Windows console does); in the
# end the Windows program must have written the same files as the native
# one, byte for byte, and no others.
set -uo pipefail
native=$(realpath "$1") exe=$(realpath "$2") sample=$(realpath "$3") work=$(realpath -m "$4")
wine=${WINELOADER:?WINELOADER names the wine loader}

# NAME  EXIT-STATUS  ARGUMENTS, one run a line, in order (later lines may
# read what earlier ones wrote). In the arguments:
#   @  the output folder of the run: native/ or win/
#   %  WORK_FOLDER as an absolute path of this machine; the Windows program
#      gets it as it is, slashes and all: a path from the root of the
#      current drive (wine's drive Z: is /)
#   /  elsewhere separates folders, and becomes \ for the Windows program.
# Inputs: in/ holds the sample data set, in/pieces/ its pieces, in/changed/
# the same pieces with a few bytes changed and piece 26 missing, in/list.txt
# its string list.
actions=(
  "split             0 split in/gtmode_data.dat --out @/split --settings in/Kestrin.ini"
  "strings           0 strings in/jpn_unistrdb.dat --out @/strings --settings in/Kestrin.ini"
  "construct         0 construct @/split/31.d --strings @/strings/jpn_unistrdb.dat.txt --out @/construct --settings in/Kestrin.ini"
  "devtext           0 devtext in/gtmode_data_dev.dat --out @/devtext --settings in/Kestrin.ini"
  "export-csv        0 export @/split --strings @/strings/jpn_unistrdb.dat.txt --out @/export-csv --settings in/Kestrin.ini"
  "export-json       0 export %/@/split/31.d --strings %/@/strings/jpn_unistrdb.dat.txt --out %/@/export-json --format json --settings in/Kestrin.ini"
  "export-xlsx       0 export @/split --strings @/strings/jpn_unistrdb.dat.txt --out @/export-xlsx --format xlsx --settings in/Kestrin.ini"
  # The tables put back unchanged: the splits are rewritten with the same bytes.
  "import            0 import @/export-csv/_susp.csv @/export-json/__base.json --splits @/split --strings @/strings/jpn_unistrdb.dat.txt --settings in/Kestrin.ini"
  "import-xlsx       0 import @/export-xlsx/MorvesaJ.xlsx --splits @/split --strings @/strings/jpn_unistrdb.dat.txt --settings in/Kestrin.ini"
  "pack              0 pack @/split --like in/gtmode_data.dat --out @/packed"
  "all               0 all in --out @/all --settings in/Kestrin.ini"
  # A path from the root of the drive is a path, never an option; the
  # options may stand before it.
  "split-rooted      0 split --out %/@/split-rooted --settings %/in/Kestrin.ini %/in/gtmode_data.dat"
  "construct-rooted  0 construct %/@/split/31.d --strings %/@/strings/jpn_unistrdb.dat.txt --out %/@/construct-rooted --settings %/in/Kestrin.ini"
  "diff-same         0 diff in/gtmode_data.dat in/pieces --settings in/Kestrin.ini"
  "diff-text         1 diff in/pieces in/changed --settings in/Kestrin.ini --strings in/list.txt in/list.txt"
  # (JSON names the versions as given: the same text for both programs.)
  "diff-json         1 diff %/in/gtmode_data.dat %/in/changed --settings in/Kestrin.ini --format json"
  # A folder whose name has a letter beyond ASCII (the Windows program gets
  # it in its code page); quiet, as the two print such a name in their own
  # encodings.
  "split-accented    0 split in/gtmode_data.dat --out @/café --settings in/Kestrin.ini --quiet"
  "export-accented   0 export @/café/31.d --strings in/list.txt --out @/café/tables --settings in/Kestrin.ini --quiet"
  "import-accented   0 import @/café/tables/_engine.csv --splits @/café --strings in/list.txt --settings in/Kestrin.ini --quiet"
  "diff-accented     0 diff @/café in/gtmode_data.dat --settings in/Kestrin.ini --quiet"
  "pack-accented     0 pack @/café --like in/gtmode_data.dat --out @/café/packed --quiet"
  # Failures: a file of another kind, a missing one, a usage error.
  "split-not-gtdt    1 split in/Kestrin.ini --out @/not-gtdt --settings in/Kestrin.ini"
  "strings-missing   1 strings in/none.dat --out @/missing --settings in/Kestrin.ini"
  "split-no-source   2 split --out @/no-source"
)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work/in" "$work/log"
cp "$sample"/* "$work/in/"
cp "$exe" "$work/kestrin-cli.exe"
cd "$work" || exit 1

# The inputs that the comparison runs take, made by the native program.
"$native" split in/gtmode_data.dat --out in/pieces --settings in/Kestrin.ini >/dev/null &&
  "$native" strings in/jpn_unistrdb.dat --out in/strings --settings in/Kestrin.ini >/dev/null || {
  echo "FAIL: the native program could not make the inputs"
  exit 1
}
mv in/strings/jpn_unistrdb.dat.txt in/list.txt && rmdir in/strings
cp -r in/pieces in/changed
rm -f in/changed/*.txt in/changed/26.d
# A byte of row 2 in the engines, of row 1 in the car rows and of piece 3.
patch_byte() { printf "\\x$3" | dd of="in/changed/$1" bs=1 seek="$2" conv=notrunc status=none; }
patch_byte 07.d 120 7f
patch_byte 31.d 80 01
patch_byte 03.d 5 ee

# The arguments of a line for one run: native or win.
arguments() {
  local run=$1 arg
  shift
  for arg in "$@"; do
    arg=${arg//@/$run}
    if [ "${arg:0:1}" = "%" ]; then
      arg=$work${arg:1}
    elif [ "$run" = win ]; then
      arg=${arg//\//\\}
    fi
    printf '%s\n' "$arg"
  done
}

# The standard output of a run with CR LF line ends made LF, backslashes made
# slashes and the run's folder name made "@".
normal() { sed -e 's/\r$//' -e 's#\\#/#g' -e "s#\(^\|[ /]\)$1/#\1@/#g" "$2"; }

for line in "${actions[@]}"; do
  read -r name status words <<<"$line"
  read -r -a words <<<"$words"
  mapfile -t native_args < <(arguments native "${words[@]}")
  mapfile -t win_args < <(arguments win "${words[@]}")
  "$native" "${native_args[@]}" >"log/$name.native.out" 2>"log/$name.native.err"
  native_status=$?
  "$wine" kestrin-cli.exe "${win_args[@]}" >"log/$name.win.out" 2>"log/$name.win.err"
  win_status=$?
  if [ "$native_status" != "$status" ] || [ "$win_status" != "$status" ]; then
    fail "$name: exit status $native_status native, $win_status kestrin-cli.exe, expected $status"
    echo "  native: ${native_args[*]}"
    sed 's/^/    /' "log/$name.native.err"
    echo "  kestrin-cli.exe: ${win_args[*]}"
    sed 's/^/    /' "log/$name.win.err"
    continue
  fi
  # Paths in the output name the run's own folder, with the separators of
  # its system: both become the same before the outputs are compared.
  normal native "log/$name.native.out" >"log/$name.native.norm"
  normal win "log/$name.win.out" >"log/$name.win.norm"
  if ! cmp -s "log/$name.native.norm" "log/$name.win.norm"; then
    fail "$name: the standard outputs differ"
    diff "log/$name.native.norm" "log/$name.win.norm" | head -n 20
    continue
  fi
  # A failure says why, on standard error.
  if [ "$status" != 0 ] && [ "$name" = "${name#diff}" ] && ! [ -s "log/$name.win.err" ]; then
    fail "$name: kestrin-cli.exe failed without a message"
    continue
  fi
  echo "ok: $name (exit status $status)"
done

# Two imports into one folder at once, a few pairs (emulation is slow): each
# is done or refused because the folder is busy, and the splits stay whole
# with nothing left beside them (the tables are unchanged, so the bytes stay
# the same whichever run wins).
cp -r win/split in/locked-before
for pair in 1 2 3 4; do
  rm -rf concurrent && cp -r win/split concurrent
  mapfile -t pair_args < <(arguments win import @/export-csv/_susp.csv @/export-csv/_engine.csv --splits concurrent --strings @/strings/jpn_unistrdb.dat.txt --settings in/Kestrin.ini)
  "$wine" kestrin-cli.exe "${pair_args[@]}" >log/pair.a.out 2>log/pair.a.err &
  first=$!
  "$wine" kestrin-cli.exe "${pair_args[@]}" >log/pair.b.out 2>log/pair.b.err &
  second=$!
  for run in "$first:a" "$second:b"; do
    wait "${run%%:*}"
    code=$?
    if [ "$code" != 0 ] && ! { [ "$code" = 1 ] && grep -q "Folder Busy: another Kestrin run is using it" "log/pair.${run#*:}.err"; }; then
      fail "concurrent imports, pair $pair: exit status $code"
      sed 's/^/    /' "log/pair.${run#*:}.err"
    fi
  done
  if ! diff -r -x .kestrin-lock in/locked-before concurrent >log/pair.diff; then
    fail "concurrent imports, pair $pair: the splits changed or something was left beside them"
    head -n 10 log/pair.diff
  fi
done
rm -rf in/locked-before concurrent
echo "ok: concurrent imports under wine"

count() { if [ -d "$1" ]; then find "$1" -type f ! -name .kestrin-lock | wc -l; else echo 0; fi; }
echo "outputs: $(count native) files native, $(count win) from kestrin-cli.exe"
# The Windows program's folder locks are the hidden files .kestrin-lock.
if diff -r -x .kestrin-lock native win >log/outputs.diff; then
  echo "ok: kestrin-cli.exe writes the same files with the same bytes as the native build"
else
  fail "the outputs differ"
  head -n 20 log/outputs.diff
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "kestrin-cli.exe: all ${#actions[@]} actions as the native build"
