#!/usr/bin/env bash
# End-to-end run of kestrin-cli over the generated sample data set:
#   sample_chain.sh KESTRIN_CLI MAKE_SAMPLE WORK_FOLDER
# Checks that the generator writes the same bytes on every run, that every
# action succeeds on the sample, and that the outputs fit the sample's own
# settings (every dump line holds the row length its piece is given).
set -uo pipefail
cli=$1 make_sample=$2 work=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work"
"$make_sample" "$work/a" || fail "make_sample exited with $?"
"$make_sample" "$work/b" || fail "make_sample exited with $?"
for f in gtmode_data.dat jpn_unistrdb.dat gtmode_data_dev.dat Kestrin.ini; do
  cmp -s "$work/a/$f" "$work/b/$f" || fail "$f differs between two runs of the generator"
done
sample=$work/a
settings=$sample/Kestrin.ini

# Row lengths as the settings give them: key n, else key 0, else 6.
declare -A lengths=()
section=""
while IFS= read -r line; do
  line=${line%$'\r'}
  case "$line" in
    \[*\]) section=${line#[}; section=${section%]} ;;
    *=*) [ "$section" = lengths ] && lengths[${line%%=*}]=${line#*=} ;;
  esac
done <"$settings"
row_length() { echo "${lengths[$1]:-${lengths[0]:-6}}"; }

# split
out=$work/split
"$cli" split "$sample/gtmode_data.dat" --out "$out" --settings "$settings" || fail "split exited with $?"
total=0
for n in $(seq 1 31); do
  nn=$(printf '%02d' "$n")
  [ -f "$out/$nn.d" ] && [ -f "$out/$nn.txt" ] || { fail "piece $n: $nn.d or $nn.txt missing"; continue; }
  size=$(stat -c %s "$out/$nn.d")
  total=$((total + size))
  [ "$size" -gt 0 ] || fail "piece $n is empty"
  len=$(row_length "$n")
  words=$(((size + 1) / 2))
  lines=$(((words + len - 1) / len))
  got=$(wc -l <"$out/$nn.txt")
  [ "$got" -eq "$lines" ] || fail "$nn.txt: $got lines, expected $lines at $len words per row"
  first=$(head -n1 "$out/$nn.txt" | tr -d '\r' | wc -w)
  want=$((words < len ? words : len))
  [ "$first" -eq "$want" ] || fail "$nn.txt: first line holds $first words, expected $want"
done
[ -f "$out/32.d" ] && fail "a piece 32 was written"
# Category splits hold whole rows at their row length.
for n in 1 2 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 28 29 31; do
  nn=$(printf '%02d' "$n")
  size=$(stat -c %s "$out/$nn.d" 2>/dev/null || echo 0)
  [ $((size % (2 * $(row_length "$n")))) -eq 0 ] || fail "split $n holds a partial row"
done

# strings: one line per record (the record count stands at byte 8).
"$cli" strings "$sample/jpn_unistrdb.dat" --out "$work/strings" --settings "$settings" || fail "strings exited with $?"
list=$work/strings/jpn_unistrdb.dat.txt
records=$(od -An -tu2 -j8 -N2 "$sample/jpn_unistrdb.dat" | tr -d ' ')
[ -f "$list" ] && [ "$(wc -l <"$list")" -eq "$records" ] || fail "string list: expected $records lines"
grep -q $'^Valdrin\r$' "$list" || fail "string list lacks a maker name"

# construct: every category split gives a text file with one line and a
# record file with 16 bytes per row; the catalogue ends with the engine and
# car names. A second run writes the same bytes.
list_file=$work/strings/jpn_unistrdb.dat.txt
"$cli" construct "$work/split/31.d" --strings "$list_file" --out "$work/construct" --settings "$settings" ||
  fail "construct exited with $?"
declare -A text_of=([1]=_bkit [2]=_bcontr [4]=_chassis [5]=_wr [6]=_rbody [7]=_engine [8]=_polish [9]=_balance
  [10]=_displ [11]=_ROM [12]=_NAtune [13]=_turbo [14]=_drivetr [15]=_flywhl [16]=_clutch [17]=_shaft [18]=_gearbox
  [19]=_susp [20]=_cooler [21]=_muffler [22]=_LSD [23]=_ftires [24]=_rtires [28]=_ASC [29]=_TCS [31]=__base)
for n in "${!text_of[@]}"; do
  size=$(stat -c %s "$work/split/$(printf '%02d' "$n").d")
  rows=$((size / 2 / $(row_length "$n")))
  text=$work/construct/${text_of[$n]}.txt
  [ "$(grep -c $'\r$' "$text" 2>/dev/null)" -eq "$rows" ] && [ "$(wc -l <"$text")" -eq "$rows" ] ||
    fail "${text_of[$n]}.txt: expected $rows lines ending in CR LF"
  [ "$(stat -c %s "$work/construct/MorvesaJ.p$n" 2>/dev/null)" = $((16 * rows)) ] ||
    fail "MorvesaJ.p$n: expected $((16 * rows)) bytes"
done
[ "$(ls "$work/construct" | wc -l)" -eq 53 ] || fail "construct: expected 26 text files, 26 record files and the catalogue"
sections=$(grep '^\[' "$work/construct/MorvesaJ.ini" | tr -d '\r[]' | tr '\n' ' ')
[ "$sections" = "name1 name2 name5 name8 name9 name10 name11 name12 name13 name15 name16 name17 name18 name19 name20 name21 name22 name23 name24 name28 name29 name7 name31 " ] ||
  fail "catalogue sections: $sections"
for n in 3 25 26 27 30; do
  [ -e "$work/construct/MorvesaJ.p$n" ] && fail "piece $n is no category split but got a record file"
done
grep -q $'^ .* \\[R\\]Valdrin Corvane R Race Car\r$' "$work/construct/__base.txt" ||
  fail "__base.txt lacks the race car line with its [R] mark and names"
"$cli" construct "$work/split/05.d" --strings "$list_file" --out "$work/construct2" --settings "$settings" ||
  fail "second construct exited with $?"
diff -r "$work/construct" "$work/construct2" >/dev/null || fail "two construct runs differ"
"$cli" construct "$work/split/31.d" --strings "$work/none.txt" --out "$work/construct3" --settings "$settings" 2>/dev/null &&
  fail "construct without a string list succeeded"

# devtext: the event table has 300 records, so record 256 is numbered 0001.
"$cli" devtext "$sample/gtmode_data_dev.dat" --out "$work/dev" --settings "$settings" || fail "devtext exited with $?"
[ "$(wc -l <"$work/dev/03.txt" 2>/dev/null || echo 0)" -eq 300 ] || fail "03.txt: expected 300 lines"
grep -q '^0001 Event 256' "$work/dev/03.txt" || fail "03.txt: record 256 not numbered 0001"
[ -f "$work/dev/05.txt" ] && [ ! -s "$work/dev/05.txt" ] || fail "05.txt: expected an empty listing"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "sample chain: all checks passed"
