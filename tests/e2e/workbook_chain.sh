#!/usr/bin/env bash
# End-to-end run of the workbook road over the generated sample data set:
#   workbook_chain.sh KESTRIN_CLI SAMPLE_DIR WORK_FOLDER [LOCALE]
# Splits the sample, writes its string list and exports its tables as CSV,
# JSON and one workbook. Then, without LOCALE, exports the workbook again
# (the same splits give the same bytes) and workbook_check.py reads it with
# openpyxl against the CSV and JSON tables and imports workbooks that
# openpyxl edited; with LOCALE (en-US, de-DE), workbook_office.py has
# LibreOffice Calc open and save the workbook under that locale, reads what
# it saved the same way and imports it.
# Both run under Debian's python3, which has python3-openpyxl (the office
# dependency group).
set -uo pipefail
cli=$1 sample=$2 work=$3 locale=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
settings=$sample/Kestrin.ini
python=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1  # workbook_office.py imports workbook_check.py: no cache in the sources
run() { "$@" || { echo "FAIL: $* exited with $?"; exit 1; }; }

"$python" -c 'import openpyxl' 2>/dev/null ||
  { echo "FAIL: $python has no openpyxl: install the office group (bash scripts/deps.sh office)"; exit 1; }

rm -rf "$work" && mkdir -p "$work"
run "$cli" split "$sample/gtmode_data.dat" --out "$work/split" --settings "$settings" --quiet
run "$cli" strings "$sample/jpn_unistrdb.dat" --out "$work/strings" --settings "$settings" --quiet
list=$work/strings/jpn_unistrdb.dat.txt
run "$cli" export "$work/split" --strings "$list" --out "$work/xlsx" --format xlsx --settings "$settings" --quiet
run "$cli" export "$work/split" --strings "$list" --out "$work/csv" --settings "$settings" --quiet
run "$cli" export "$work/split" --strings "$list" --out "$work/json" --format json --settings "$settings" --quiet
if [ -z "$locale" ]; then
  run "$cli" export "$work/split" --strings "$list" --out "$work/xlsx-again" --format xlsx --settings "$settings" --quiet
  cmp "$work/xlsx/MorvesaJ.xlsx" "$work/xlsx-again/MorvesaJ.xlsx" ||
    { echo "FAIL: two exports of the same splits gave different workbooks"; exit 1; }
  exec "$python" "$here/workbook_check.py" "$cli" "$settings" "$work"
fi
exec "$python" "$here/workbook_office.py" "$cli" "$settings" "$work" "$locale"
