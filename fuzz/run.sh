#!/usr/bin/env bash
# Builds the fuzz targets and runs each in turn for the given number of
# seconds, one process at a time:   fuzz/run.sh SECONDS [TARGET...]
#
# The build goes to build-fuzz/ (clang, libFuzzer, ASan, UBSan). Each target
# keeps its corpus in build-fuzz/corpus/NAME, seeded with hand-built inputs
# and with the sample data set. A crash, leak, sanitizer report or time-out
# stops that target, leaves the input in build-fuzz/artifacts/ and makes the
# script fail. A summary line per target gives its executions.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
build=build-fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzzer.cc; do targets+=("$(basename "$f" .cc)"); done
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRIN_FUZZ=ON -DKESTRIN_TESTS=OFF -DKESTRIN_GUI=OFF -DKESTRIN_BENCH=OFF >/dev/null || exit 1
build_targets=("${targets[@]}" kestrin_fuzz_seeds make_sample)
cmake --build "$build" -j2 --target "${build_targets[@]}" >/dev/null ||
  { cmake --build "$build" -j1 --target "${build_targets[@]}"; exit 1; }

seeds="$build/seeds"
sample="$build/sample"
rm -rf "$seeds" "$sample"
# The sample data set joins the seeds: its files as they come, and each of
# its category splits as a construct input.
"$build/tools/make_sample" "$sample" >/dev/null || exit 1
"$build/fuzz/kestrin_fuzz_seeds" "$seeds" "$sample" || exit 1

mkdir -p "$build/artifacts" "$build/logs"
failed=()
summary=()
for t in "${targets[@]}"; do
  name=${t%_fuzzer}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  log="$build/logs/$name.log"
  echo "== fuzzing $name for $seconds s"
  "$build/fuzz/$t" "$corpus" "$seeds/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -ne 0 ]; then
    failed+=("$name")
    tail -60 "$log"
    summary+=("$name: FAILED after ${runs:-?} executions (log $log)")
  else
    summary+=("$name: ${runs:-?} executions in $seconds s, no fault")
  fi
done
printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
