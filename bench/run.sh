#!/usr/bin/env bash
# Benchmarks of kestrin-cli against dd writing the same number of bytes;
# prints a table per case and a summary of the ratios. Not part of ./test.
#
#   bench/run.sh [CASE ...]     (no case, or "all": all of them, in this order)
#
# same:      builds kestrin-cli of the fixed earlier version $REFERENCE_REF
#            and compares every output of split, strings, construct and
#            devtext on the sample data and of construct on the benchmark
#            splits with this version's, byte for byte.
# split:     a generated 64 MiB container at 6 words per row; against dd
#            writing as many bytes (pieces plus dumps) and against
#            xxd -u -c 12 -g 2 dumping the container.
#            Targets: split <= 2.5 x dd; peak memory <= container + 16 MiB.
# construct: generated splits with 200 000 and 400 000 rows in each of the 26
#            category splits; rows per second, the time ratio of the doubled
#            run (<= 2.2), peak memory against the largest split + 16 MiB, and
#            the ratio to dd writing the same output bytes (<= 2.5).
# export:    CSV tables of the 200 000-row splits (when the tool has the
#            export action); the ratio to dd (<= 2.5); the same as JSON,
#            its ratio to dd reported beside it.
# strings:   a generated 64 MiB string database; the ratio to dd (<= 2.5),
#            peak memory <= 3 x the database + 16 MiB.
# devtext:   a generated 64 MiB container of text tables; the ratio to dd
#            (<= 2.5), peak memory <= the container + 16 MiB.
# import:    the export's CSV tables of the 200 000-row splits imported back;
#            the ratio to dd writing the splits' bytes (<= 3).
# workbook:  the 26 category splits as one workbook (export --format xlsx)
#            at 100 000 and 200 000 rows per split: peak memory <= 64 MiB
#            at both sizes (constant-memory writing), the time of the doubled
#            run (<= 2.2: linear), the time beside the CSV export of the same
#            splits; and the import of the 200 000-row workbook (reported).
# pack:      the 31 pieces of the 64 MiB container packed like it, unchanged
#            and with one piece grown by a byte, into a new file; the ratio
#            to dd (<= 2); and replacing an older pack, against dd
#            conv=fsync over an older file (<= 2).
# diff:      two 64 MiB containers that differ in 300 rows, against cmp -l
#            on the same files, both writing their listing into a file
#            (<= 2); and containers that differ in every byte at 32 and
#            64 MiB (time of the doubled run <= 2.2: linear).
#
# Environment: RUNS (timed runs per command, default 5, after one warm-up),
# BENCH_DIR (work folder, default build-bench/work; needs about 3 GB).
# Figures are whole-process: wall and cpu (user + system) seconds and peak
# resident memory from bench/time_command, medians over the runs; ratios are
# taken run by run (A B A B ...) and their median printed.
#
# Adding a case: a function bench_NAME that prints its table and calls
# summary for each ratio it checks, and NAME in the list of cases below.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cases=(same split construct export import workbook strings devtext pack diff)
# "all" (or nothing) runs every case.
if [ $# -eq 1 ] && [ "$1" = all ]; then set --; fi
for c in "$@"; do
  if [[ ! " ${cases[*]} " == *" $c "* ]]; then
    echo "usage: bench/run.sh [CASE ...]   cases: ${cases[*]}" >&2
    exit 2
  fi
done
runs=${RUNS:-5}
# The version whose outputs the case "same" compares with: the last one
# before the column texts were prepared instead of printed row by row.
REFERENCE_REF=c19db8e

bash scripts/deps.sh base bench >/dev/null
build=$root/build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BENCH=ON -DKESTRIN_TESTS=OFF -DKESTRIN_GUI=OFF >/dev/null
cmake --build "$build" -j2 --target kestrin-cli make_bench_container make_bench_splits make_bench_texts time_command \
  sample_data >/dev/null
cli=$build/src/kestrin-cli
work=${BENCH_DIR:-$build/work}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# timed NAME COMMAND: runs COMMAND (a shell command line) once under
# bench/time_command and appends "NAME wall user sys peak_kib" to
# $work/times (times to the microsecond).
timed() {
  "$build/bench/time_command" "$work/times" "$1" bash -c "exec $2" >/dev/null
}
# pair A_NAME A_CMD B_NAME B_CMD: one warm-up each, then $runs runs in turn.
# Before every run the outputs of both are removed (untimed), so that each
# run writes new files: replacing old ones would add the file system's work
# of freeing them, once per file, which says nothing about either command.
pair() {
  for cmd in "$2" "$4"; do
    clean
    bash -c "exec $cmd" >/dev/null 2>&1 || true
  done
  for _ in $(seq "$runs"); do
    clean
    timed "$1" "$2"
    clean
    timed "$3" "$4"
  done
}
clean() { rm -rf "$work/out" "$work/dd.bin" "$work/xxd.txt"; sync; }
# Medians of one command's figures: wall cpu peak_mib.
stats() {
  awk -v n="$1" '
    function median(a, k,   i, j, t) {
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    $1 == n { k++; w[k] = $2; c[k] = $3 + $4; m[k] = $5 / 1024 }
    END { if (k) printf "%.3f %.3f %.1f\n", median(w, k), median(c, k), median(m, k); else print "- - -" }
  ' "$work/times"
}
# Median of the run-by-run ratio of A's figure to B's: field 2 wall, "cpu".
ratio() {
  awk -v a="$1" -v b="$2" -v f="$3" '
    function fig() { return f == "cpu" ? $3 + $4 : $2 }
    $1 == a { ka++; va[ka] = fig() }
    $1 == b { kb++; vb[kb] = fig() }
    END {
      k = ka < kb ? ka : kb
      # A run of B that took no measurable time gives no ratio (never a 0 that passes).
      for (i = 1; i <= k; i++) { if (vb[i] <= 0) { print "-"; exit } r[i] = va[i] / vb[i] }
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
      if (!k) print "-"; else printf "%.2f\n", k % 2 ? r[(k + 1) / 2] : (r[k / 2] + r[k / 2 + 1]) / 2
    }
  ' "$work/times"
}
row() { printf '  %-44s %9s %9s %10s\n' "$@"; }
verdict() { awk -v x="$1" -v lim="$2" 'BEGIN { print ((x ~ /^[0-9.]+$/ && x + 0 <= lim + 0) ? "ok" : "MISSED") }'; }
dd_cmd() { echo "dd if=/dev/zero of='$work/dd.bin' bs=1M count=$1 iflag=count_bytes status=none"; }
bytes_in() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }
mib_of() { awk -v s="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", s / 1048576 }'; }
# The summary table: one line per checked figure.
summary_lines=()
summary() { summary_lines+=("$(printf '  %-40s %8s %8s  %s' "$1" "$2" "$3" "$(verdict "$2" "$3")")"); }
# The three-row table of a case timed against dd: command, dd, ratio line.
timed_against_dd() { # NAME LABEL BYTES
  read -r k_wall k_cpu k_peak <<<"$(stats "$1")"
  read -r d_wall d_cpu d_peak <<<"$(stats "dd_$1")"
  row "command" "wall s" "cpu s" "peak MiB"
  row "$2" "$k_wall" "$k_cpu" "$k_peak"
  row "dd if=/dev/zero bs=1M, same bytes ($3)" "$d_wall" "$d_cpu" "$d_peak"
}

# The benchmark splits (200 000 and 400 000 rows), made once per work folder.
splits() {
  local data=$work/splits$1
  [ -f "$data/31.d" ] || "$build/bench/make_bench_splits" "$data" "$1" >&2
  echo "$data"
}
texts() {
  [ -f "$work/texts/dev.dat" ] || "$build/bench/make_bench_texts" "$work/texts" 64 >&2
  echo "$work/texts"
}

bench_same() {
  echo
  echo "same: outputs of this version against version $REFERENCE_REF"
  local ref_src=$build/reference-src ref_build=$build/reference
  if [ ! -f "$ref_src/.ref" ] || [ "$(cat "$ref_src/.ref")" != "$REFERENCE_REF" ]; then
    rm -rf "$ref_src"
    mkdir -p "$ref_src"
    git archive "$REFERENCE_REF" | tar -x -C "$ref_src"
    echo "$REFERENCE_REF" >"$ref_src/.ref"
  fi
  cmake -S "$ref_src" -B "$ref_build" -DCMAKE_BUILD_TYPE=Release -DKESTRIN_TESTS=OFF -DKESTRIN_GUI=OFF >/dev/null
  cmake --build "$ref_build" -j2 --target kestrin-cli >/dev/null
  local ref_cli=$ref_build/src/kestrin-cli sample=$build/sample
  local cmp_dir=$work/same failed=0
  # run_both NAME ARGS...: the action with each program, then the outputs compared.
  run_both() {
    local name=$1
    shift
    rm -rf "$cmp_dir/$name"
    mkdir -p "$cmp_dir/$name/new" "$cmp_dir/$name/old"
    "$cli" "$@" --out "$cmp_dir/$name/new" >/dev/null
    "$ref_cli" "$@" --out "$cmp_dir/$name/old" >/dev/null
    if diff -r -q "$cmp_dir/$name/new" "$cmp_dir/$name/old" >/dev/null; then
      echo "  $name: $(bytes_in "$cmp_dir/$name/new") bytes in $(find "$cmp_dir/$name/new" -type f | wc -l) files, identical"
    else
      echo "  $name: DIFFERENT"
      diff -r -q "$cmp_dir/$name/new" "$cmp_dir/$name/old" | head -5 | sed 's/^/    /'
      failed=1
    fi
  }
  local ini=$sample/Kestrin.ini
  run_both sample-split split "$sample/gtmode_data.dat" --settings "$ini"
  run_both sample-strings strings "$sample/jpn_unistrdb.dat" --settings "$ini"
  run_both sample-construct construct "$cmp_dir/sample-split/new/31.d" \
    --strings "$cmp_dir/sample-strings/new/jpn_unistrdb.dat.txt" --settings "$ini"
  run_both sample-devtext devtext "$sample/gtmode_data_dev.dat" --settings "$ini"
  local data
  data=$(splits 200000)
  run_both bench-construct construct "$data/31.d" --strings "$data/list.txt" --settings "$data/Kestrin.ini"
  rm -rf "$cmp_dir/bench-construct"
  data=$(texts)
  run_both bench-strings strings "$data/strings.dat" --settings "$data/bench.ini"
  run_both bench-devtext devtext "$data/dev.dat" --settings "$data/bench.ini"
  rm -rf "$cmp_dir/bench-strings" "$cmp_dir/bench-devtext"
  summary "same outputs as $REFERENCE_REF (0 = yes)" "$failed" 0
}

bench_split() {
  echo
  rm -f "$work/times"
  "$build/bench/make_bench_container" "$work/container" 64 31
  local container=$work/container/bench.dat
  local cmd="'$cli' split '$container' --out '$work/out' --settings '$work/container/bench.ini'"
  clean
  bash -c "exec $cmd"
  local out_bytes size_mib
  out_bytes=$(bytes_in "$work/out")
  pair split "$cmd" dd_split "$(dd_cmd "$out_bytes")"
  pair split_x "$cmd" xxd "xxd -u -c 12 -g 2 '$container' > '$work/xxd.txt'"
  size_mib=$(mib_of "$container")
  read -r x_wall x_cpu x_peak <<<"$(stats xxd)"
  read -r _ _ s_peak <<<"$(stats split)"
  local r_dd peak_limit
  r_dd=$(ratio split dd_split wall)
  peak_limit=$(awk -v m="$size_mib" 'BEGIN { printf "%.1f", m + 16 }')
  echo "split: $size_mib MiB container, 31 pieces, 6 words per row; $out_bytes bytes written (pieces + dumps)"
  timed_against_dd split "kestrin-cli split" "$out_bytes"
  row "xxd -u -c 12 -g 2 on the container" "$x_wall" "$x_cpu" "$x_peak"
  echo "  split / dd:  wall $r_dd (target <= 2.5: $(verdict "$r_dd" 2.5)), cpu $(ratio split dd_split cpu)"
  echo "  split / xxd: wall $(ratio split_x xxd wall), cpu $(ratio split_x xxd cpu)"
  echo "  peak memory: $s_peak MiB (limit: container $size_mib + 16 = $peak_limit MiB: $(verdict "$s_peak" "$peak_limit"))"
  summary "split / dd (wall)" "$r_dd" 2.5
  summary "split peak MiB" "$s_peak" "$peak_limit"
  clean
}

bench_construct() {
  echo
  rm -f "$work/times"
  declare -A c_bytes=()
  local rows data cmd
  for rows in 200000 400000; do
    data=$(splits "$rows")
    cmd="'$cli' construct '$data/31.d' --strings '$data/list.txt' --out '$work/out' --settings '$data/Kestrin.ini'"
    clean
    bash -c "exec $cmd"
    c_bytes[$rows]=$(bytes_in "$work/out")
    pair "c$rows" "$cmd" "dd_c$rows" "$(dd_cmd "${c_bytes[$rows]}")"
    clean
  done
  local largest largest2
  largest=$(mib_of "$work/splits200000/31.d")
  largest2=$(mib_of "$work/splits400000/31.d")
  read -r a_wall a_cpu a_peak <<<"$(stats c200000)"
  read -r b_wall b_cpu b_peak <<<"$(stats c400000)"
  read -r e_wall e_cpu e_peak <<<"$(stats dd_c200000)"
  read -r f_wall f_cpu f_peak <<<"$(stats dd_c400000)"
  local doubled doubled_cpu r200 r400
  doubled=$(awk -v a="$a_wall" -v b="$b_wall" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
  doubled_cpu=$(awk -v a="$a_cpu" -v b="$b_cpu" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
  r200=$(ratio c200000 dd_c200000 wall)
  r400=$(ratio c400000 dd_c400000 wall)
  rps() { awk -v r="$1" -v t="$2" 'BEGIN { printf "%.0f", (t > 0 ? 26 * r / t : 0) }'; }
  echo "construct: 26 category splits at their row lengths, random rows, a 65 536-line string list"
  row "command" "wall s" "cpu s" "peak MiB"
  row "construct, 200 000 rows per split" "$a_wall" "$a_cpu" "$a_peak"
  row "dd, same bytes (${c_bytes[200000]})" "$e_wall" "$e_cpu" "$e_peak"
  row "construct, 400 000 rows per split" "$b_wall" "$b_cpu" "$b_peak"
  row "dd, same bytes (${c_bytes[400000]})" "$f_wall" "$f_cpu" "$f_peak"
  echo "  rows per second: $(rps 200000 "$a_wall") (200 000), $(rps 400000 "$b_wall") (400 000) by wall time;" \
    "$(rps 200000 "$a_cpu"), $(rps 400000 "$b_cpu") by cpu time"
  echo "  doubled rows / rows: wall $doubled (limit 2.2: $(verdict "$doubled" 2.2)), cpu $doubled_cpu"
  echo "  construct / dd: wall $r200 (200 000), $r400 (400 000); cpu $(ratio c200000 dd_c200000 cpu), $(ratio c400000 dd_c400000 cpu)"
  local limit1 limit2
  limit1=$(awk -v m="$largest" 'BEGIN { print m + 16 }')
  limit2=$(awk -v m="$largest2" 'BEGIN { print m + 16 }')
  echo "  peak memory: $a_peak MiB (limit: largest split $largest + 16 MiB: $(verdict "$a_peak" "$limit1")), $b_peak MiB at 400 000 (limit $largest2 + 16: $(verdict "$b_peak" "$limit2"))"
  summary "construct / dd, 200 000 rows (wall)" "$r200" 2.5
  summary "construct / dd, 400 000 rows (wall)" "$r400" 2.5
  summary "construct doubled rows / rows (wall)" "$doubled" 2.2
  summary "construct peak MiB, 400 000 rows" "$b_peak" "$limit2"
}

bench_export() {
  echo
  if ! "$cli" export --help >/dev/null 2>&1; then
    echo "export: this kestrin-cli has no export action; skipped"
    return 0
  fi
  rm -f "$work/times"
  local data cmd out_bytes
  data=$(splits 200000)
  cmd="'$cli' export '$data' --strings '$data/list.txt' --format csv --out '$work/out' --settings '$data/Kestrin.ini'"
  clean
  bash -c "exec $cmd"
  out_bytes=$(bytes_in "$work/out")
  pair export "$cmd" dd_export "$(dd_cmd "$out_bytes")"
  local r
  r=$(ratio export dd_export wall)
  echo "export: CSV tables of the 26 category splits of 200 000 rows"
  timed_against_dd export "kestrin-cli export --format csv" "$out_bytes"
  echo "  export / dd: wall $r (target <= 2.5: $(verdict "$r" 2.5)), cpu $(ratio export dd_export cpu)"
  summary "export CSV / dd (wall)" "$r" 2.5
  # The same tables as JSON: reported beside the CSV figure, without a target.
  local json_cmd json_bytes r_json
  json_cmd="'$cli' export '$data' --strings '$data/list.txt' --format json --out '$work/out' --settings '$data/Kestrin.ini'"
  clean
  bash -c "exec $json_cmd"
  json_bytes=$(bytes_in "$work/out")
  pair export_json "$json_cmd" dd_export_json "$(dd_cmd "$json_bytes")"
  r_json=$(ratio export_json dd_export_json wall)
  echo "export: JSON tables of the same splits"
  timed_against_dd export_json "kestrin-cli export --format json" "$json_bytes"
  echo "  export JSON / dd: wall $r_json, cpu $(ratio export_json dd_export_json cpu)"
  clean
}

bench_strings() {
  echo
  rm -f "$work/times"
  local data cmd out_bytes
  data=$(texts)
  cmd="'$cli' strings '$data/strings.dat' --out '$work/out' --settings '$data/bench.ini'"
  clean
  bash -c "exec $cmd"
  out_bytes=$(bytes_in "$work/out")
  pair strings "$cmd" dd_strings "$(dd_cmd "$out_bytes")"
  local r size peak limit
  r=$(ratio strings dd_strings wall)
  size=$(mib_of "$data/strings.dat")
  read -r _ _ peak <<<"$(stats strings)"
  limit=$(awk -v m="$size" 'BEGIN { print 3 * m + 16 }')
  echo "strings: a $size MiB string database; $out_bytes bytes written (the list)"
  timed_against_dd strings "kestrin-cli strings" "$out_bytes"
  echo "  strings / dd: wall $r (target <= 2.5: $(verdict "$r" 2.5)), cpu $(ratio strings dd_strings cpu)"
  echo "  peak memory: $peak MiB (limit: 3 x the database + 16 = $limit MiB: $(verdict "$peak" "$limit"))"
  summary "strings / dd (wall)" "$r" 2.5
  summary "strings peak MiB" "$peak" "$limit"
  clean
}

bench_devtext() {
  echo
  rm -f "$work/times"
  local data cmd out_bytes
  data=$(texts)
  cmd="'$cli' devtext '$data/dev.dat' --out '$work/out' --settings '$data/bench.ini'"
  clean
  bash -c "exec $cmd"
  out_bytes=$(bytes_in "$work/out")
  pair devtext "$cmd" dd_devtext "$(dd_cmd "$out_bytes")"
  local r size peak limit
  r=$(ratio devtext dd_devtext wall)
  size=$(mib_of "$data/dev.dat")
  read -r _ _ peak <<<"$(stats devtext)"
  limit=$(awk -v m="$size" 'BEGIN { print m + 16 }')
  echo "devtext: a $size MiB container of text tables; $out_bytes bytes written (pieces + listings)"
  timed_against_dd devtext "kestrin-cli devtext" "$out_bytes"
  echo "  devtext / dd: wall $r (target <= 2.5: $(verdict "$r" 2.5)), cpu $(ratio devtext dd_devtext cpu)"
  echo "  peak memory: $peak MiB (limit: the container + 16 = $limit MiB: $(verdict "$peak" "$limit"))"
  summary "devtext / dd (wall)" "$r" 2.5
  summary "devtext peak MiB" "$peak" "$limit"
  clean
}

# The import case: the 200 000-row splits exported as CSV and imported back
# without edits (every split is written anew), against dd writing the
# splits' bytes (at most 3).
bench_import() {
  echo
  if ! "$cli" export --help >/dev/null 2>&1 || ! "$cli" import --help >/dev/null 2>&1; then
    echo "import: this kestrin-cli lacks the export or import action; skipped"
    return
  fi
  rm -f "$work/times"
  local data tables=$work/tables200000
  data=$(splits 200000)
  rm -rf "$tables"
  "$cli" export "$data/31.d" --strings "$data/list.txt" --out "$tables" --settings "$data/Kestrin.ini" >/dev/null
  local cmd="'$cli' import '$tables'/*.csv --splits '$data' --strings '$data/list.txt' --settings '$data/Kestrin.ini'"
  local split_bytes table_bytes
  split_bytes=$(find "$data" -name '*.d' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  table_bytes=$(bytes_in "$tables")
  pair import "$cmd" ddi "$(dd_cmd "$split_bytes")"
  local i_wall i_cpu i_peak d_wall d_cpu d_peak r
  read -r i_wall i_cpu i_peak <<<"$(stats import)"
  read -r d_wall d_cpu d_peak <<<"$(stats ddi)"
  r=$(ratio import ddi wall)
  echo "import: the 26 tables of the 200 000-row splits ($table_bytes bytes of CSV) into $split_bytes bytes of splits"
  row "command" "wall s" "cpu s" "peak MiB"
  row "kestrin-cli import, no edits" "$i_wall" "$i_cpu" "$i_peak"
  row "dd, the splits' bytes" "$d_wall" "$d_cpu" "$d_peak"
  echo "  import / dd: wall $r (target <= 3: $(verdict "$r" 3)), cpu $(ratio import ddi cpu)"
  summary "import / dd (wall)" "$r" 3
}

bench_workbook() {
  echo
  rm -f "$work/times"
  local small large
  small=$(splits 100000)
  large=$(splits 200000)
  xlsx_cmd() { echo "'$cli' export '$1' --strings '$1/list.txt' --format xlsx --out '$work/out' --settings '$1/Kestrin.ini'"; }
  local csv_cmd="'$cli' export '$large' --strings '$large/list.txt' --format csv --out '$work/out' --settings '$large/Kestrin.ini'"
  pair xlsx_large "$(xlsx_cmd "$large")" csv_large "$csv_cmd"
  local csv_small_cmd="'$cli' export '$small' --strings '$small/list.txt' --format csv --out '$work/out' --settings '$small/Kestrin.ini'"
  pair xlsx_small "$(xlsx_cmd "$small")" csv_small "$csv_small_cmd"
  clean
  bash -c "exec $(xlsx_cmd "$large")" >/dev/null
  local book=$work/book200000.xlsx book_bytes
  mv "$work/out/"*.xlsx "$book"
  book_bytes=$(stat -c %s "$book")
  local import_cmd="'$cli' import '$book' --splits '$large' --strings '$large/list.txt' --settings '$large/Kestrin.ini'"
  local split_bytes
  split_bytes=$(find "$large" -name '*.d' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  pair import_xlsx "$import_cmd" dd_import_xlsx "$(dd_cmd "$split_bytes")"
  local l_wall l_cpu l_peak s_wall s_cpu s_peak c_wall c_cpu c_peak i_wall i_cpu i_peak doubled
  read -r l_wall l_cpu l_peak <<<"$(stats xlsx_large)"
  read -r s_wall s_cpu s_peak <<<"$(stats xlsx_small)"
  read -r c_wall c_cpu c_peak <<<"$(stats csv_large)"
  read -r i_wall i_cpu i_peak <<<"$(stats import_xlsx)"
  doubled=$(awk -v a="$l_cpu" -v b="$s_cpu" 'BEGIN { printf "%.2f", b > 0 ? a / b : 0 }')
  echo "workbook: the 26 category splits as one workbook ($book_bytes bytes at 200 000 rows per split)"
  row "command" "wall s" "cpu s" "peak MiB"
  row "export --format xlsx, 100 000 rows" "$s_wall" "$s_cpu" "$s_peak"
  row "export --format xlsx, 200 000 rows" "$l_wall" "$l_cpu" "$l_peak"
  row "export --format csv, 200 000 rows" "$c_wall" "$c_cpu" "$c_peak"
  row "import of the workbook, 200 000 rows" "$i_wall" "$i_cpu" "$i_peak"
  echo "  doubled / single (cpu): $doubled (target <= 2.2: $(verdict "$doubled" 2.2)); xlsx / csv (wall): $(ratio xlsx_large csv_large wall); import / dd of the splits' bytes (wall): $(ratio import_xlsx dd_import_xlsx wall)"
  summary "workbook peak MiB, 200 000 rows" "$l_peak" 64
  summary "workbook peak MiB, 100 000 rows" "$s_peak" 64
  summary "workbook doubled / single (cpu)" "$doubled" 2.2
  rm -f "$book"
  clean
}

# Dispatcher: the cases asked for, or all of them.
echo "Benchmarks: $runs timed runs per command after one warm-up; medians; work folder $work"
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
selected=("$@")
[ ${#selected[@]} -gt 0 ] || selected=("${cases[@]}")
# pack: split the bench container once (untimed), then time packing its
# pieces like it, unchanged and with piece 1 grown, into a new file against
# dd; and the grown pack replacing an older pack, which pack puts on the
# disk before its rename, against dd conv=fsync writing over an older file.
bench_pack() {
  rm -f "$work/times"
  "$build/bench/make_bench_container" "$work/container" 64 31
  local container=$work/container/bench.dat pieces=$work/pack-pieces grown=$work/pack-grown
  local again=$work/pack-again
  rm -rf "$pieces" "$grown" "$again"
  "$cli" split "$container" --out "$pieces" --settings "$work/container/bench.ini"
  rm -f "$pieces"/*.txt
  cp -r "$pieces" "$grown"
  printf '\x5a' >>"$grown/01.d"
  local same_cmd="'$cli' pack '$pieces' --like '$container' --out '$work/out'"
  local grown_cmd="'$cli' pack '$grown' --like '$container' --out '$work/out'"
  # Not removed between runs: every run but the first replaces the last one's.
  local again_cmd="'$cli' pack '$grown' --like '$container' --out '$again'"
  clean
  bash -c "exec $grown_cmd"
  local bytes
  bytes=$(stat -c %s "$work/out/bench.dat")
  local dd_sync_cmd="dd if=/dev/zero of='$again/dd.bin' bs=1M count=$bytes iflag=count_bytes status=none conv=fsync"
  pair pack_same "$same_cmd" dd "$(dd_cmd "$bytes")"
  pair pack_grown "$grown_cmd" dd2 "$(dd_cmd "$bytes")"
  mkdir -p "$again"
  pair pack_again "$again_cmd" ddsync "$dd_sync_cmd"
  local r_same r_grown r_again
  r_same=$(ratio pack_same dd wall)
  r_grown=$(ratio pack_grown dd2 wall)
  r_again=$(ratio pack_again ddsync wall)
  read -r a_wall a_cpu a_peak <<<"$(stats pack_same)"
  read -r b_wall b_cpu b_peak <<<"$(stats pack_grown)"
  read -r c_wall c_cpu c_peak <<<"$(stats pack_again)"
  read -r d_wall d_cpu d_peak <<<"$(stats dd)"
  read -r e_wall e_cpu e_peak <<<"$(stats ddsync)"
  echo
  echo "pack: the 31 pieces of the 64 MiB container packed like it; $bytes bytes written"
  row "command" "wall s" "cpu s" "peak MiB"
  row "kestrin-cli pack, pieces unchanged" "$a_wall" "$a_cpu" "$a_peak"
  row "kestrin-cli pack, piece 1 grown by a byte" "$b_wall" "$b_cpu" "$b_peak"
  row "dd if=/dev/zero bs=1M, same number of bytes" "$d_wall" "$d_cpu" "$d_peak"
  row "kestrin-cli pack, grown, over an older pack" "$c_wall" "$c_cpu" "$c_peak"
  row "dd as above, conv=fsync, over an older file" "$e_wall" "$e_cpu" "$e_peak"
  echo "  pack / dd: wall $r_same unchanged (target <= 2: $(verdict "$r_same" 2)), $r_grown grown (target <= 2: $(verdict "$r_grown" 2));" \
    "cpu $(ratio pack_same dd cpu), $(ratio pack_grown dd2 cpu)"
  echo "  pack over an older pack / dd conv=fsync: wall $r_again (the replacement is put on the disk before its rename)"
  summary "pack / dd, unchanged (wall)" "$r_same" 2
  summary "pack / dd, grown (wall)" "$r_grown" 2
  summary "pack over a pack / dd conv=fsync (wall)" "$r_again" 2
  clean
  rm -rf "$pieces" "$grown" "$again"
}

# The diff case. Its commands exit with 1 when they find differences, so
# they are timed here rather than through pair, which stops at a failure.
bench_diff() {
  echo
  local data=$work/diff
  if [ ! -f "$data/all64.dat" ]; then
    "$build/bench/make_bench_container" "$data/64" 64 31
    "$build/bench/make_bench_container" "$data/32" 32 31
    # few: 300 rows of 12 bytes with one byte changed each, spread over the
    # pieces; all: every byte behind the table changed.
    python3 - "$data" <<'EOF'
import random, sys
data = sys.argv[1]
for mib in (32, 64):
    base = open(f"{data}/{mib}/bench.dat", "rb").read()
    table_end = 8 + 8 * 31
    if mib == 64:
        few = bytearray(base)
        rnd = random.Random(1234)
        for row in rnd.sample(range(table_end // 12 + 1, len(base) // 12), 300):
            at = row * 12 + rnd.randrange(12)
            few[at] ^= 1 + rnd.randrange(255)
        open(f"{data}/few64.dat", "wb").write(few)
    flip = bytes((b ^ 0x5A) for b in range(256))
    open(f"{data}/all{mib}.dat", "wb").write(base[:table_end] + base[table_end:].translate(flip))
EOF
  fi
  local ini=$data/64/bench.ini
  # Both write their listing into a file: cmp writing to /dev/null stops at
  # the first difference (it takes that for -s), which is no comparison.
  local few_cmd="'$cli' diff '$data/64/bench.dat' '$data/few64.dat' --settings '$ini' >'$work/diff.out'"
  local cmp_cmd="cmp -l '$data/64/bench.dat' '$data/few64.dat' >'$work/cmp.out'"
  local all32_cmd="'$cli' diff '$data/32/bench.dat' '$data/all32.dat' --settings '$ini'"
  local all64_cmd="'$cli' diff '$data/64/bench.dat' '$data/all64.dat' --settings '$ini'"
  rm -f "$work/times"
  for cmd in "$few_cmd" "$cmp_cmd" "$all32_cmd"; do bash -c "exec $cmd" >/dev/null 2>&1 || true; done
  for _ in $(seq "$runs"); do
    timed diff_few "$few_cmd" || true
    timed cmp_few "$cmp_cmd" || true
  done
  for _ in $(seq "$runs"); do
    timed diff_all32 "$all32_cmd" || true
    timed diff_all64 "$all64_cmd" || true
  done
  local exit_few lines_few out32 out64 r_cmp doubled
  exit_few=$(bash -c "exec $few_cmd" >/dev/null 2>&1 && echo 0 || echo $?)
  bash -c "exec $few_cmd" 2>/dev/null || true
  lines_few=$(grep -c '^  row ' "$work/diff.out" || true)
  out32=$(bash -c "exec $all32_cmd" 2>/dev/null | wc -c || true)
  out64=$(bash -c "exec $all64_cmd" 2>/dev/null | wc -c || true)
  read -r f_wall f_cpu f_peak <<<"$(stats diff_few)"
  read -r c_wall c_cpu c_peak <<<"$(stats cmp_few)"
  read -r a_wall a_cpu a_peak <<<"$(stats diff_all32)"
  read -r b_wall b_cpu b_peak <<<"$(stats diff_all64)"
  r_cmp=$(ratio diff_few cmp_few wall)
  doubled=$(awk -v a="$a_wall" -v b="$b_wall" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
  echo "diff: two 64 MiB containers, 31 pieces, 6 words per row, 300 rows changed (exit $exit_few, $lines_few rows listed)"
  row "command" "wall s" "cpu s" "peak MiB"
  row "kestrin-cli diff, 300 rows changed" "$f_wall" "$f_cpu" "$f_peak"
  row "cmp -l on the same two files, into a file" "$c_wall" "$c_cpu" "$c_peak"
  row "kestrin-cli diff, 32 MiB all different" "$a_wall" "$a_cpu" "$a_peak"
  row "kestrin-cli diff, 64 MiB all different" "$b_wall" "$b_cpu" "$b_peak"
  echo "  diff / cmp -l: wall $r_cmp (target <= 2: $(verdict "$r_cmp" 2)), cpu $(ratio diff_few cmp_few cpu)"
  echo "  all different: $out32 bytes of text at 32 MiB, $out64 at 64 MiB;" \
    "64 / 32 MiB: wall $doubled (linear, limit 2.2: $(verdict "$doubled" 2.2))"
  summary "diff / cmp -l (wall)" "$r_cmp" 2
  summary "diff all different 64 / 32 MiB (wall)" "$doubled" 2.2
  rm -f "$work/diff.out" "$work/cmp.out"
}


for c in "${selected[@]}"; do "bench_$c"; done
echo
echo "Summary (load average $(cut -d' ' -f1-3 /proc/loadavg) at the end):"
printf '  %-40s %8s %8s  %s\n' "figure" "measured" "limit" ""
for line in "${summary_lines[@]}"; do echo "$line"; done
