#!/usr/bin/env bash
# Benchmarks of kestrin-cli against plain tools that write the same number of
# bytes; prints a comparison table. Not part of ./test.
#
#   bench/run.sh [split|construct|import|all]     (default: all)
#
# split:     a generated 64 MiB container at 6 words per row; kestrin-cli split
#            against dd writing as many bytes (pieces plus dumps) from
#            /dev/zero, and against xxd -u -c 12 -g 2 dumping the container.
#            Targets: split <= 2.5 x dd; peak memory <= container + 16 MiB.
# construct: generated splits with 200 000 and 400 000 rows in each of the 26
#            category splits; rows per second, the time ratio of the doubled
#            run (<= 2.2), peak memory against the largest split + 16 MiB, and
#            the ratio to dd writing the same output bytes.
# import:    the construct benchmark's splits with 200 000 rows, exported as
#            CSV and imported back without edits (every split is written
#            anew); against dd writing the splits' bytes. Target: <= 3 x dd.
#
# Environment: RUNS (timed runs per command, default 5, after one warm-up),
# BENCH_DIR (work folder, default build-bench/work; needs about 2 GB).
# Figures are whole-process: wall and cpu (user + system) seconds and peak
# resident memory from /usr/bin/time, medians over the runs; ratios are
# taken run by run (A B A B ...) and their median printed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
what=${1:-all}
case "$what" in split | construct | import | all) ;; *) echo "usage: bench/run.sh [split|construct|import|all]" >&2; exit 2 ;; esac
runs=${RUNS:-5}

bash scripts/deps.sh base bench >/dev/null
build=$root/build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BENCH=ON -DKESTRIN_TESTS=OFF -DKESTRIN_GUI=OFF >/dev/null
cmake --build "$build" -j2 --target kestrin-cli make_bench_container make_bench_splits >/dev/null
cli=$build/src/kestrin-cli
work=${BENCH_DIR:-$build/work}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# timed NAME COMMAND: runs COMMAND (a shell command line) once under
# /usr/bin/time and appends "NAME wall user sys peak_kib" to $work/times.
timed() {
  /usr/bin/time -f "$1 %e %U %S %M" -a -o "$work/times" bash -c "exec $2" >/dev/null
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
      for (i = 1; i <= k; i++) r[i] = vb[i] > 0 ? va[i] / vb[i] : 0
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
      if (!k) print "-"; else printf "%.2f\n", k % 2 ? r[(k + 1) / 2] : (r[k / 2] + r[k / 2 + 1]) / 2
    }
  ' "$work/times"
}
row() { printf '  %-44s %9s %9s %10s\n' "$@"; }
verdict() { awk -v x="$1" -v lim="$2" 'BEGIN { print ((x ~ /^[0-9.]+$/ && x + 0 <= lim + 0) ? "ok" : "MISSED") }'; }
dd_cmd() { echo "dd if=/dev/zero of='$work/dd.bin' bs=1M count=$1 iflag=count_bytes status=none"; }
bytes_in() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }

# The import case: its own function, run by "import" and "all".
bench_import() {
  echo
  if ! "$cli" export --help >/dev/null 2>&1 || ! "$cli" import --help >/dev/null 2>&1; then
    echo "import: this kestrin-cli lacks the export or import action; skipped"
    return
  fi
  rm -f "$work/times"
  local data=$work/splits200000 tables=$work/tables200000
  [ -f "$data/31.d" ] || "$build/bench/make_bench_splits" "$data" 200000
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
}

echo "Benchmarks: $runs timed runs per command after one warm-up; medians; work folder $work"
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$what" = split ] || [ "$what" = all ]; then
  rm -f "$work/times"
  "$build/bench/make_bench_container" "$work/container" 64 31
  container=$work/container/bench.dat
  split_cmd="'$cli' split '$container' --out '$work/out' --settings '$work/container/bench.ini'"
  clean
  bash -c "exec $split_cmd"
  out_bytes=$(bytes_in "$work/out")
  pair split "$split_cmd" dd "$(dd_cmd "$out_bytes")"
  pair split_x "$split_cmd" xxd "xxd -u -c 12 -g 2 '$container' > '$work/xxd.txt'"
  size_mib=$(awk -v s="$(stat -c %s "$container")" 'BEGIN { printf "%.1f", s / 1048576 }')
  read -r s_wall s_cpu s_peak <<<"$(stats split)"
  read -r d_wall d_cpu d_peak <<<"$(stats dd)"
  read -r x_wall x_cpu x_peak <<<"$(stats xxd)"
  r_dd=$(ratio split dd wall)
  peak_limit=$(awk -v m="$size_mib" 'BEGIN { printf "%.1f", m + 16 }')
  echo
  echo "split: $size_mib MiB container, 31 pieces, 6 words per row; $out_bytes bytes written (pieces + dumps)"
  row "command" "wall s" "cpu s" "peak MiB"
  row "kestrin-cli split" "$s_wall" "$s_cpu" "$s_peak"
  row "dd if=/dev/zero bs=1M, same number of bytes" "$d_wall" "$d_cpu" "$d_peak"
  row "xxd -u -c 12 -g 2 on the container" "$x_wall" "$x_cpu" "$x_peak"
  echo "  split / dd:  wall $r_dd (target <= 2.5: $(verdict "$r_dd" 2.5)), cpu $(ratio split dd cpu)"
  echo "  split / xxd: wall $(ratio split_x xxd wall), cpu $(ratio split_x xxd cpu)"
  echo "  peak memory: $s_peak MiB (limit: container $size_mib + 16 = $peak_limit MiB: $(verdict "$s_peak" "$peak_limit"))"
  clean
fi

if [ "$what" = construct ] || [ "$what" = all ]; then
  echo
  if ! "$cli" construct --help >/dev/null 2>&1; then
    echo "construct: this kestrin-cli has no construct action; skipped"
    exit 0
  fi
  rm -f "$work/times"
  declare -A c_bytes=()
  for rows in 200000 400000; do
    data=$work/splits$rows
    "$build/bench/make_bench_splits" "$data" "$rows"
    cmd="'$cli' construct '$data/31.d' --strings '$data/list.txt' --out '$work/out' --settings '$data/Kestrin.ini'"
    clean
    bash -c "exec $cmd"
    c_bytes[$rows]=$(bytes_in "$work/out")
    pair "c$rows" "$cmd" "dd$rows" "$(dd_cmd "${c_bytes[$rows]}")"
    clean
  done
  largest=$(awk -v s="$(stat -c %s "$work/splits200000/31.d")" 'BEGIN { printf "%.1f", s / 1048576 }')
  read -r a_wall a_cpu a_peak <<<"$(stats c200000)"
  read -r b_wall b_cpu b_peak <<<"$(stats c400000)"
  read -r e_wall e_cpu e_peak <<<"$(stats dd200000)"
  read -r f_wall f_cpu f_peak <<<"$(stats dd400000)"
  doubled=$(awk -v a="$a_wall" -v b="$b_wall" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
  doubled_cpu=$(awk -v a="$a_cpu" -v b="$b_cpu" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
  rps() { awk -v r="$1" -v t="$2" 'BEGIN { printf "%.0f", (t > 0 ? 26 * r / t : 0) }'; }
  largest2=$(awk -v s="$(stat -c %s "$work/splits400000/31.d")" 'BEGIN { printf "%.1f", s / 1048576 }')
  echo "construct: 26 category splits at their row lengths, random rows, a 65 536-line string list"
  row "command" "wall s" "cpu s" "peak MiB"
  row "construct, 200 000 rows per split" "$a_wall" "$a_cpu" "$a_peak"
  row "dd, same bytes (${c_bytes[200000]})" "$e_wall" "$e_cpu" "$e_peak"
  row "construct, 400 000 rows per split" "$b_wall" "$b_cpu" "$b_peak"
  row "dd, same bytes (${c_bytes[400000]})" "$f_wall" "$f_cpu" "$f_peak"
  echo "  rows per second: $(rps 200000 "$a_wall") (200 000), $(rps 400000 "$b_wall") (400 000) by wall time;" \
    "$(rps 200000 "$a_cpu"), $(rps 400000 "$b_cpu") by cpu time"
  echo "  doubled rows / rows: wall $doubled (limit 2.2: $(verdict "$doubled" 2.2)), cpu $doubled_cpu"
  echo "  construct / dd: wall $(ratio c200000 dd200000 wall) (200 000), $(ratio c400000 dd400000 wall) (400 000)"
  echo "  peak memory: $a_peak MiB (limit: largest split $largest + 16 MiB: $(verdict "$a_peak" "$(awk -v m="$largest" 'BEGIN { print m + 16 }')")), $b_peak MiB at 400 000 (limit $largest2 + 16: $(verdict "$b_peak" "$(awk -v m="$largest2" 'BEGIN { print m + 16 }')"))"
fi

if [ "$what" = import ] || [ "$what" = all ]; then bench_import; fi
