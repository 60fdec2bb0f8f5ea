#!/usr/bin/env bash
# libxlsxwriter as a static library for the build machine, from Debian's
# source (once; later runs find it built): Debian ships only a shared one,
# which loads OpenSSL's libcrypto at every start of kestrin-cli.
set -euo pipefail
bash "$(dirname "$0")/workbook_libs.sh" native
