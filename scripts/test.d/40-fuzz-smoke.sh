#!/usr/bin/env bash
# A short run of every fuzz target (about 30 s each) from its seeds: any
# crash, leak, sanitizer report or time-out fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash fuzz/run.sh "${KESTRIN_FUZZ_SECONDS:-30}"
