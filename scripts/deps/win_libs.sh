#!/usr/bin/env bash
# The workbook libraries for the Windows cross builds (both targets unless
# named): scripts/deps/workbook_libs.sh builds them.
#
#   bash scripts/deps/win_libs.sh [i686-w64-mingw32] [x86_64-w64-mingw32]
set -euo pipefail
if [ $# -eq 0 ]; then set -- i686-w64-mingw32 x86_64-w64-mingw32; fi
exec bash "$(dirname "$0")/workbook_libs.sh" "$@"
