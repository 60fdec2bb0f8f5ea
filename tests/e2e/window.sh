#!/usr/bin/env bash
# End-to-end test of the window program in a virtual X server:
#   window.sh KESTRIN KESTRIN_CLI SAMPLE_FOLDER WORK_FOLDER [DRAG_SOURCE]
# Starts its own Xvfb, runs kestrin from a folder that holds the program,
# its Kestrin.ini and the sample data, and works it as a person would: clicks
# the buttons, types paths into the file dialog, reads the screen; between
# the four buttons it works the edit road (window_road.sh), and with a
# DRAG_SOURCE it drops files on the window. The outputs must equal
# kestrin-cli's on the same inputs. Screenshots go to WORK_FOLDER/shots.
# Every wait is a bounded poll.
set -uo pipefail
kestrin=$(realpath "$1") cli=$(realpath "$2") sample=$(realpath "$3") work=$(realpath -m "$4")
# A program that drags the files named on its command line (tests/e2e/drag_source.cc).
drag_source=${5:+$(realpath "$5")}

source "$(dirname "$0")/window_lib.sh"

app=$work/app shots=$work/shots
rm -rf "$work"
mkdir -p "$app" "$shots" "$work/cli" "$work/tmp"

# The X server picks a free display and writes its number when it is ready.
# Other programs on the machine may start X servers at the same moment: a
# server that can't be reached is replaced, a few times at most.
# -noreset: an X server resets when its last client closes, and a program
# started in that moment (the second kestrin, after the first was ended)
# can't open the display.
reachable() { xdpyinfo >/dev/null 2>&1; }
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until 30 test -s "$work/display" || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  wait_until 10 reachable
}
for attempt in 1 2 3; do
  start_xvfb && break
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  if [ "$attempt" = 3 ]; then echo "FAIL: no X server could be reached"; cat "$work/xvfb.log"; exit 1; fi
done

cp "$kestrin" "$app/kestrin"
cp "$sample/gtmode_data.dat" "$sample/jpn_unistrdb.dat" "$sample/gtmode_data_dev.dat" "$sample/Kestrin.ini" "$app/"
(cd "$app" && exec ./kestrin) >"$work/kestrin.log" 2>&1 &
app_pid=$!

# The id of the visible window whose title is exactly $1, or nothing.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shown() { [ -n "$(window_named "$1")" ]; }
gone() { [ -z "$(window_named "$1")" ]; }

if ! wait_until 30 shown " Kestrin"; then
  echo "FAIL: the window did not appear"; cat "$work/kestrin.log"; exit 1
fi
main=$(window_named " Kestrin")

# --- The window as drawn ----------------------------------------------------
info=$(xwininfo -id "$main")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
check "title is ' Kestrin'" [ "$(xdotool getwindowname "$main")" = " Kestrin" ]
check "client area is 203 x 453" [ "$(field Width)x$(field Height)" = "203x453" ]
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
check "centred on the screen" [ "$(field 'Absolute upper-left X')x$(field 'Absolute upper-left Y')" = \
  "$(((screen_w - 203) / 2))x$(((screen_h - 453) / 2))" ]
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
check "fixed size" grep -q "minimum size: 203 by 453" <<<"$hints"
check "fixed size (maximum)" grep -q "maximum size: 203 by 453" <<<"$hints"
# Functions move and close only; border, title and system menu.
check "close box only" grep -q "= 0x3, 0x24, 0x1a" <<<"$(xprop -id "$main" _MOTIF_WM_HINTS)"

# Buttons by their top edge; the click goes to the middle of each.
declare -A button_y=([1]=24 [2]=80 [4]=168 [3]=320)

shoot() { import -window "$main" "$1"; }
# settled WINDOW FILE: a screenshot of WINDOW into FILE once it is drawn:
# two shots in a row alike, and not blank (every window here is mostly grey).
settled() {
  import -window "$1" "$work/tmp/settle.png" 2>/dev/null || return 1
  import -window "$1" "$2" 2>/dev/null || return 1
  [ "$(compare -metric AE "$work/tmp/settle.png" "$2" null: 2>&1)" = 0 ] || return 1
  [ "$(convert "$2" -format '%[fx:int(100*mean)]' info:)" -ge 40 ]
}
# The caption of button N in IMAGE: the inner part of the button, in grey.
caption_crop() { convert "$1" -crop "159x15+23+$((button_y[$2] + 5))" +repage -colorspace gray "$3"; }
# Width in pixels of the caption's text.
caption_width() {
  caption_crop "$1" "$2" "$work/tmp/crop.png"
  convert "$work/tmp/crop.png" -fuzz 15% -trim -format '%w' info:
}
# Darkest grey of the caption: black text on an enabled button, a lighter
# grey on a disabled one.
caption_darkest() {
  caption_crop "$1" "$2" "$work/tmp/crop.png"
  convert "$work/tmp/crop.png" -format '%[fx:int(100*minima)]' info:
}
same_caption() {
  caption_crop "$1" "$3" "$work/tmp/a.png"
  caption_crop "$2" "$3" "$work/tmp/b.png"
  [ "$(compare -metric AE "$work/tmp/a.png" "$work/tmp/b.png" null: 2>&1)" = 0 ]
}
# Idle: every caption as at start-up.
idle() {
  shoot "$work/tmp/now.png"
  for n in 1 2 3 4; do same_caption "$shots/idle.png" "$work/tmp/now.png" "$n" || return 1; done
}

if ! wait_until 20 settled "$main" "$shots/idle.png"; then
  echo "FAIL: the window was not drawn"; exit 1
fi
for n in 1 2 3 4; do
  check "button $n enabled at start-up" [ "$(caption_darkest "$shots/idle.png" "$n")" -lt 20 ]
done

# The busy look for good after a failure of button 2, shot into FILE.
busy_look() {
  shoot "$1"
  local n
  for n in 1 2 3 4; do [ "$(caption_darkest "$1" "$n")" -ge 30 ] || return 1; done
  [ "$(caption_width "$1" 2)" -lt 45 ] || return 1
  for n in 1 3 4; do [ "$(caption_width "$1" "$n")" = "$(caption_width "$shots/idle.png" "$n")" ] || return 1; done
}

# pick N TITLE PATH: clicks button N, waits for the dialog TITLE, types PATH
# over the preset name and presses Enter. An empty PATH keeps the preset.
pick() {
  local n=$1 title=$2 path=$3
  xdotool mousemove --window "$main" 102 $((button_y[$n] + 12)) click 1
  if ! wait_until 20 shown "$title"; then
    fail "button $n: no dialog '$title'"
    return 1
  fi
  local dialog
  dialog=$(window_named "$title")
  xdotool windowfocus --sync "$dialog"
  [ -e "$shots/dialog.png" ] || wait_until 20 settled "$dialog" "$shots/dialog.png"
  [ -n "$path" ] && xdotool type --delay 1 "$path"
  xdotool key Return
  wait_until 20 gone "$title" || { fail "button $n: the dialog stayed open"; return 1; }
  pass "button $n: dialog '$title'"
}

settings=$app/Kestrin.ini

# --- A cancelled dialog changes nothing ---------------------------------------
xdotool mousemove --window "$main" 102 $((button_y[3] + 12)) click 1
if wait_until 20 shown "Pick dev text Source"; then
  xdotool windowfocus --sync "$(window_named "Pick dev text Source")"
  xdotool key Escape
  check "cancel: Escape closes the dialog" wait_until 20 gone "Pick dev text Source"
  check "cancel: the window stays idle" wait_until 20 idle
  check "cancel: nothing written" [ ! -e "$app/01.d" ]
else
  fail "cancel: no dialog 'Pick dev text Source'"
fi

# --- Button1: split the sample container ------------------------------------
if pick 1 "Pick GTDTl Source" "$app/gtmode_data.dat"; then
  check "button 1: buttons back after the split" wait_until 60 idle
  "$cli" split "$app/gtmode_data.dat" --out "$work/cli/split" --settings "$settings" >/dev/null
  check "button 1: pieces and dumps equal kestrin-cli's" same_files "$app" "$work/cli/split" '*.d' '*.txt'
fi

# --- Button2: the string database -------------------------------------------
if pick 2 "Pick WSDB Source" "$app/jpn_unistrdb.dat"; then
  check "button 2: buttons back after the string list" wait_until 60 idle
  "$cli" strings "$app/jpn_unistrdb.dat" --out "$work/cli/strings" --settings "$settings" >/dev/null
  check "button 2: string list equals kestrin-cli's" same_files "$app" "$work/cli/strings" '*.txt'
fi

# --- Button4: construct from 31.d among the pieces just written --------------
if ! "$cli" --help | grep -q "^ *construct "; then
  echo "skip: button 4 (this build has no construct run)"
elif pick 4 "Pick Base Split" "$app/31.d"; then
  check "button 4: buttons back after the construct" wait_until 120 idle
  mkdir -p "$work/cli/splits"
  cp "$work/cli/split/"*.d "$work/cli/splits/"
  "$cli" construct "$work/cli/splits/31.d" --strings "$work/cli/strings/jpn_unistrdb.dat.txt" \
    --out "$work/cli/construct" --settings "$settings" >/dev/null
  check "button 4: category files, records and catalogue equal kestrin-cli's" \
    same_files "$app" "$work/cli/construct" '_*.txt' '*.p*' '*.ini'
fi

# --- The edit road, on the splits and the string list just written -----------
source "$(dirname "$0")/window_road.sh"

# --- Button3: the dev texts, with the preset name ---------------------------
if pick 3 "Pick dev text Source" ""; then
  check "button 3: buttons back after the dev texts" wait_until 60 idle
  "$cli" devtext "$app/gtmode_data_dev.dat" --out "$work/cli/devtext" --settings "$settings" >/dev/null
  check "button 3: pieces and listings equal kestrin-cli's" same_files "$app" "$work/cli/devtext" '*.d' '*.txt'
fi

# --- A failure: the settings file is no string database ---------------------
if pick 2 "Pick WSDB Source" "$app/Kestrin.ini"; then
  if wait_until 20 shown "Kestrin"; then
    pass "failure: a message box"
    box=$(window_named "Kestrin")
    wait_until 20 settled "$box" "$shots/message.png"
    import -window root "$shots/screen-with-message.png"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    check "failure: OK closes the message box" wait_until 20 gone "Kestrin"
    # The part of the window that the box covered is drawn anew: wait for
    # the busy look (bounded), then check each part of it.
    wait_until 20 busy_look "$shots/busy-after-failure.png"
    for n in 1 2 3 4; do
      check "failure: button $n stays disabled" [ "$(caption_darkest "$shots/busy-after-failure.png" "$n")" -ge 30 ]
    done
    check "failure: button 2 reads Doing (a short caption)" \
      [ "$(caption_width "$shots/busy-after-failure.png" 2)" -lt 45 ]
    for n in 1 3 4; do
      check "failure: button $n keeps its caption" [ "$(caption_width "$shots/busy-after-failure.png" "$n")" = \
        "$(caption_width "$shots/idle.png" "$n")" ]
    done
  else
    fail "failure: no message box"
  fi
fi

check "the program is still running" kill -0 "$app_pid"
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=""

# --- Start-up with a default row length that isn't an integer ----------------
# The exception display shows the conversion error; the window opens all the
# same, idle.
app2=$work/app-bad-settings
mkdir -p "$app2"
cp "$kestrin" "$app2/kestrin"
printf '[lengths]\r\n0=six\r\n' >"$app2/Kestrin.ini"
(cd "$app2" && exec ./kestrin) >"$work/kestrin-bad-settings.log" 2>&1 &
app_pid=$!
if wait_until 30 shown "Kestrin"; then
  pass "bad settings: the exception display at start-up"
  box=$(window_named "Kestrin")
  wait_until 20 settled "$box" "$shots/exception-at-start-up.png"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  if wait_until 30 shown " Kestrin"; then
    pass "bad settings: the window opens after the message"
    main=$(window_named " Kestrin")
    check "bad settings: the window is idle" wait_until 20 idle
  else
    fail "bad settings: no window after the message"
  fi
else
  fail "bad settings: no exception display"
fi
echo "screenshots: $shots"
echo "window: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
