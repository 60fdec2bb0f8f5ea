#!/usr/bin/env bash
# The whole unit test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own; any report fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIN_SANITIZE=ON \
  -DKESTRIN_GUI=OFF -DKESTRIN_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$(nproc)" --target kestrin_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-sanitize/tests/kestrin_tests --gtest_brief=1
