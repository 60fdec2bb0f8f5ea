# Shared helpers of the end-to-end window tests, sourced by window.sh and
# wine_window.sh: check counting, bounded polls, comparing folders, the
# report window's buttons, and clean-up of the program and the X server they
# start (their pids in app_pid and xvfb_pid) and of a link they make (near).
passed=0 failed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds or the time
# is up.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# same_files FOLDER_A FOLDER_B PATTERN...: every file of B matching a pattern
# is in A, byte for byte, and there is at least one.
same_files() {
  local a=$1 b=$2 count=0
  shift 2
  local f
  for pattern in "$@"; do
    for f in "$b"/$pattern; do
      [ -e "$f" ] || continue
      count=$((count + 1))
      cmp -s "$f" "$a/$(basename "$f")" || { echo "  differs: $(basename "$f")"; return 1; }
    done
  done
  [ "$count" -gt 0 ]
}

# Every file a folder holds, with its bytes' checksum, for "nothing changed".
fingerprint() { (cd "$1" && find . -type f ! -name '.kestrin-lock' -exec sha256sum {} + | sort); }

# report_button WINDOW I N: clicks button I of the N of a report window,
# which sit in a row at its bottom right (app/report_layout.h).
report_button() {
  local id=$1 i=$2 n=$3
  local row_w=$((n * 110 + (n - 1) * 8))
  xdotool mousemove --window "$id" $((760 - 10 - row_w + i * 118 + 55)) $((480 - 10 - 25 + 12)) click 1
}

xvfb_pid="" app_pid="" near=""
cleanup() {
  [ -n "$near" ] && rm -f "$near"
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
