#!/usr/bin/env bash
# The window program end to end in a virtual X server (needs the gui
# dependency group). Uses the native build of stage 10; screenshots land in
# build/e2e-window/shots.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kestrin kestrin-cli sample_data drag_source -j"$(nproc)"
bash tests/e2e/window.sh build/src/kestrin build/src/kestrin-cli build/sample build/e2e-window build/tests/drag_source
