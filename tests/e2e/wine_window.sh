#!/usr/bin/env bash
# End-to-end test of kestrin.exe under wine in a virtual X server:
#   wine_window.sh KESTRIN_EXE SAMPLE_FOLDER REFERENCE_SPLIT_FOLDER WORK_FOLDER [KESTRIN_CLI]
# WINELOADER names the wine loader to run it with; WINEPREFIX and the other
# wine variables come from the caller. XVFB_DISPLAY, when set, is the display
# of an Xvfb on which the caller's wine session runs; else the script starts
# an Xvfb of its own and ends the prefix's wine session first. Runs kestrin.exe
# from a folder that holds the program and its Kestrin.ini, checks the
# window's title, client size and frame, clicks the container splitter
# through the real file dialog (typing the path of the sample container,
# which lies in another folder) and waits for the pieces and dumps in the
# program's folder to equal REFERENCE_SPLIT_FOLDER's. With KESTRIN_CLI (the
# native command line), it then runs the string database button and works
# the edit road (wine_window_road.sh), comparing each action's files with
# KESTRIN_CLI's. Screenshots go to WORK_FOLDER/shots. Every wait is a
# bounded poll.
set -uo pipefail
exe=$(realpath "$1") sample=$(realpath "$2") reference=$(realpath "$3") work=$(realpath -m "$4")
cli=${5:+$(realpath "$5")}
wine=${WINELOADER:?WINELOADER names the wine loader}

source "$(dirname "$0")/window_lib.sh"

app=$work/app shots=$work/shots
rm -rf "$work"
mkdir -p "$app" "$shots"

if [ -n "${XVFB_DISPLAY:-}" ]; then
  export DISPLAY=$XVFB_DISPLAY
else
  # The X server picks a free display and writes its number when it is ready.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  if ! wait_until 30 test -s "$work/display"; then
    echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"

  # A wine session of the prefix that is still running (the programs of an
  # earlier step linger a few seconds) has its desktop on no display or on
  # another one, and would put the window there: end it first.
  "${WINESERVER:-wineserver}" -k 2>/dev/null
  timeout 60 "${WINESERVER:-wineserver}" -w
fi
# The frame is left to the window manager unless a run cut short left the
# setting below behind (the prefix is kept from run to run).
"$wine" reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1

cp "$exe" "$app/kestrin.exe"
cp "$sample/Kestrin.ini" "$app/"

# The id of the visible window whose title is exactly $1, or nothing.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(window_named "$1")" ]; }
gone() { [ -z "$(window_named "$1")" ]; }
running() { kill -0 "$app_pid" 2>/dev/null; }
ended() { ! running; }

start_kestrin() {
  (cd "$app" && exec "$wine" kestrin.exe) >>"$work/kestrin.log" 2>&1 &
  app_pid=$!
  if ! wait_until 180 shown " Kestrin"; then
    echo "FAIL: the window did not appear"; cat "$work/kestrin.log"; exit 1
  fi
  main=$(window_named " Kestrin")
}

# Closes the window as a person would (Alt+F4) and waits for the program to
# end.
close_kestrin() {
  xdotool windowfocus --sync "$main" key alt+F4
  check "closing the window ends the program" wait_until 90 ended
  # A program that stays (a dialog still open) is ended, so that the rest
  # can run.
  running && kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# A Windows path for a path of this machine: wine shows the root as Z:.
windows_path() { echo "Z:${1//\//\\}"; }

# The labels and buttons, "NAME X Y WIDTH HEIGHT" a line, as the window's
# layout gives them.
layout=$(dirname "$0")/../../src/app/form_layout.h
controls=$(sed -n 's/^ *{"\(Label[0-9]*\|Button[0-9]*\)", ControlKind::k[A-Za-z]*, \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\),.*/\1 \2 \3 \4 \5/p' "$layout")
check "the layout names 7 labels and 4 buttons" [ "$(wc -l <<<"$controls")" -eq 11 ]

# painted IMAGE DX DY: the main window in IMAGE (its client area at DX,DY)
# is painted whole. Emulated, painting takes a while after the window
# shows. Painted, the window's background (a free spot below Button4, above
# the road's heading) is
# light, and each control shows it at a spot of its own: a label's top-left
# corner, the left end of a button's face.
painted() {
  local format="%[fx:p{$(($2 + 100)),$(($3 + 199))}.intensity > 0.5] %[pixel:p{$(($2 + 100)),$(($3 + 199))}]"
  local name x y w h
  while read -r name x y w h; do
    case "$name" in
      Label*) format+=" %[pixel:p{$(($2 + x + 1)),$(($3 + y + 1))}]" ;;
      Button*) format+=" %[pixel:p{$(($2 + x + 3)),$(($3 + y + h / 2))}]" ;;
    esac
  done <<<"$controls"
  local light background spots
  read -r light background spots < <(convert "$1" -format "$format\n" info:)
  [ "$light" = 1 ] && [ -z "$(tr ' ' '\n' <<<"$spots" | grep -vxF "$background")" ]
}
# shoot_main FILE DX DY: a picture of the main window once it is painted.
shoot_main() { import -window "$main" "$1" && painted "$@"; }
# shoot_root FILE WINDOW: a picture of the screen once WINDOW is painted:
# mostly light, and the same in three pictures in a row. (Polled: a run
# starts with same=0.)
shoot_root() {
  import -window "$2" "$work/now.png" || return 1
  if [ -f "$work/before.png" ] && [ "$(compare -metric AE "$work/before.png" "$work/now.png" null: 2>&1)" = 0 ] &&
    [ "$(convert "$work/now.png" -format '%[fx:mean > 0.5]' info:)" = 1 ]; then
    same=$((same + 1))
  else
    same=0
  fi
  mv "$work/now.png" "$work/before.png"
  [ "$same" -ge 2 ] && import -window root "$1"
}

# --- The window, its frame left to the window manager ------------------------
# Wine then gives the X window the client area alone.
start_kestrin
info=$(xwininfo -id "$main")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
check "title is ' Kestrin'" [ "$(xdotool getwindowname "$main")" = " Kestrin" ]
check "client area is 203 x 453" [ "$(field Width)x$(field Height)" = "203x453" ]
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
check "fixed size" grep -q "minimum size: 203 by 453" <<<"$hints"
check "fixed size (maximum)" grep -q "maximum size: 203 by 453" <<<"$hints"
check "the window is painted" wait_until 60 shoot_main "$shots/client-area.png" 0 0

# Every caption whole. A caption too wide for its control is cut at both
# sides: its text then reaches the two outermost pixel columns of a label's
# line, or the sides of a button's face, which are plain otherwise. Places
# and sizes as the window's layout gives them.
plain() { [ "$(convert "$shots/client-area.png" -crop "$1" +repage -format %k info:)" = 1 ]; }
# whole NAME X Y WIDTH HEIGHT: the columns at both sides are plain.
whole() {
  case "$1" in
    Label*) plain "2x$5+$2+$3" && plain "2x$5+$(($2 + $4 - 2))+$3" ;;
    Button*) plain "3x$(($5 - 10))+$(($2 + 3))+$(($3 + 5))" && plain "3x$(($5 - 10))+$(($2 + $4 - 6))+$(($3 + 5))" ;;
  esac
}
while read -r name x y w h; do
  check "$name's caption is whole" whole "$name" "$x" "$y" "$w" "$h"
done <<<"$controls"


# --- A message box -------------------------------------------------------------
# Button4 (x 17, y 168) before any string list: "WSDB result missing" in a
# message box, which Return closes; the buttons stay usable.
xdotool mousemove --window "$main" 102 180 click 1
if wait_until 120 shown "Kestrin"; then
  pass "Button4 without a string list shows a message box"
  box=$(window_named "Kestrin")
  same=0 && rm -f "$work/before.png"
  check "the message box is painted" wait_until 60 shoot_root "$shots/message-box.png" "$box"
  xdotool windowfocus --sync "$box" key Return
  check "Return closes the message box" wait_until 90 gone "Kestrin"
else
  fail "Button4 without a string list shows a message box"
fi

# --- One action through the real file dialog ---------------------------------
# Button1, the container splitter: a click in its middle (x 17, y 24, 171 x 25).
xdotool mousemove --window "$main" 102 36 click 1
if wait_until 180 shown "Pick GTDTl Source"; then
  pass "Button1 opens the dialog 'Pick GTDTl Source'"
  dialog=$(window_named "Pick GTDTl Source")
  same=0 && rm -f "$work/before.png"
  check "the dialog is painted" wait_until 60 shoot_root "$shots/file-dialog.png" "$dialog"
  # The file name field has the focus, its preset text selected: typing
  # replaces it.
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 10 "$(windows_path "$sample/gtmode_data.dat")"
  xdotool key Return
  check "the dialog closes" wait_until 90 gone "Pick GTDTl Source"
  # Done when every piece and dump of the reference is in the program's
  # folder with the same bytes.
  same_as_reference() {
    local f
    for f in "$reference"/*; do
      cmp -s "$f" "$app/$(basename "$f")" || return 1
    done
  }
  check "the pieces and dumps land in the program's folder, equal to the native build's" wait_until 180 same_as_reference
  check "nothing lands beside the picked file" [ -z "$(find "$sample" -maxdepth 1 -name '*.d' | head -n1)" ]
  check "the window is painted again" wait_until 60 shoot_main "$work/after-split-window.png" 0 0
  import -window root "$shots/after-split.png"
else
  fail "Button1 opens the dialog 'Pick GTDTl Source'"
fi

# --- The edit road ----------------------------------------------------------
if [ -n "$cli" ]; then
  # Button2, the string database (x 17, y 80): its list lands beside the
  # program, and the road's actions use it.
  xdotool mousemove --window "$main" 102 92 click 1
  if wait_until 180 shown "Pick WSDB Source"; then
    xdotool windowfocus --sync "$(window_named "Pick WSDB Source")"
    xdotool type --delay 10 "$(windows_path "$sample/jpn_unistrdb.dat")"
    xdotool key Return
    check "Button2 writes the string list beside the program" wait_until 120 test -s "$app/jpn_unistrdb.dat.txt"
    check "the window is painted after the string list" wait_until 60 shoot_main "$work/after-strings-window.png" 0 0
    source "$(dirname "$0")/wine_window_road.sh"
  else
    fail "Button2 opens the dialog 'Pick WSDB Source'"
  fi
fi
close_kestrin

# --- The window with the frame that wine draws itself ------------------------
# No window manager runs here: for a picture of the whole window, wine is
# asked to draw the caption and the frame.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
start_kestrin
info=$(xwininfo -id "$main")
outer_w=$(field Width) outer_h=$(field Height)
check "the frame is around the client area" test "$outer_w" -gt 203 -a "$outer_h" -gt 453
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
check "centred on the screen" [ "$(field 'Absolute upper-left X')x$(field 'Absolute upper-left Y')" = \
  "$(((screen_w - outer_w) / 2))x$(((screen_h - outer_h) / 2))" ]
# The client area lies in the frame's middle, above its lower edge.
frame=$(((outer_w - 203) / 2))
check "the window with its frame is painted" wait_until 60 shoot_main "$shots/window.png" "$frame" \
  $((outer_h - 453 - frame))
close_kestrin
"$wine" reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1

echo "screenshots: $shots"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
