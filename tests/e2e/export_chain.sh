#!/usr/bin/env bash
# End-to-end run of kestrin-cli export over the generated sample data set:
#   export_chain.sh KESTRIN_CLI SAMPLE_DIR WORK_FOLDER [FIELDS_MD]
# Splits the sample, writes its string list, constructs it and exports it in
# both formats; export_check.py reads the tables back with Python's csv and
# json modules and checks them against the construct text files.
set -uo pipefail
cli=$1 sample=$2 work=$3 fields=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
settings=$sample/Kestrin.ini
run() { "$@" || { echo "FAIL: $* exited with $?"; exit 1; }; }

rm -rf "$work" && mkdir -p "$work"
run "$cli" split "$sample/gtmode_data.dat" --out "$work/split" --settings "$settings"
run "$cli" strings "$sample/jpn_unistrdb.dat" --out "$work/strings" --settings "$settings"
list=$work/strings/jpn_unistrdb.dat.txt
run "$cli" construct "$work/split/31.d" --strings "$list" --out "$work/construct" --settings "$settings"
run "$cli" export "$work/split" --strings "$list" --out "$work/csv" --settings "$settings"
run "$cli" export "$work/split/07.d" --strings "$list" --out "$work/json" --format json --settings "$settings"
python3 "$here/export_check.py" "$work/construct" "$work/csv" "$work/json" $fields
