# The edit road of kestrin.exe under wine, sourced by wine_window.sh once
# the container splitter and the string database button have run: the
# splits of the sample container and its string list lie in the program's
# folder ($app). Works every road button through its real dialogs (the
# system's file and folder dialogs), questions and report windows, and
# checks that each action's files equal the native kestrin-cli's on the same
# inputs. Uses wine_window.sh's helpers. Every wait is a bounded poll.

road_check=$(dirname "$0")/road_check.py
road=$work/road          # the working folder
splits=$work/road-splits # splits that the import edits
list=$app/jpn_unistrdb.dat.txt
settings=$app/Kestrin.ini
mkdir -p "$road" "$work/cli" "$work/tmp" "$work/packed"
# The folder dialog's path field under wine takes no more characters than it
# shows (about 45), so folders are typed there through a short link to the
# work folder.
near=$(mktemp -u /tmp/kestrin-XXXXXX)
ln -s "$work" "$near"
mkdir -p "$splits" && cp "$app"/[0-9][0-9].d "$splits/"

# The road's buttons, "NAME X Y WIDTH HEIGHT" a line, as the layout gives
# them; a click goes to a button's middle.
road_layout=$(dirname "$0")/../../src/app/road_layout.h
road_buttons=$(sed -n 's/^ *{"\([A-Za-z]*Button\)", ControlKind::kButton, \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\),.*/\1 \2 \3 \4 \5/p' "$road_layout")
check "road: the layout names 5 road buttons" [ "$(wc -l <<<"$road_buttons")" -eq 5 ]
road_click() {
  local name x y w h
  read -r name x y w h < <(grep "^$1 " <<<"$road_buttons")
  xdotool mousemove --window "$main" $((x + w / 2)) $((y + h / 2)) click 1
}

# settled WINDOW FILE: a picture of WINDOW once it is painted: mostly light,
# and the same twice in a row.
settled() {
  import -window "$1" "$work/tmp/settle.png" 2>/dev/null || return 1
  sleep 0.2
  import -window "$1" "$2" 2>/dev/null || return 1
  [ "$(compare -metric AE "$work/tmp/settle.png" "$2" null: 2>&1)" = 0 ] || return 1
  [ "$(convert "$2" -format '%[fx:mean > 0.5]' info:)" = 1 ]
}
# answer TITLE KEYS...: waits for the window TITLE, lets it settle (shot
# into SHOT when set), focuses it and sends it the keys ("type:TEXT" types
# TEXT). The dialogs' name fields have the focus with their text selected:
# typing replaces it.
# Once a window has not come, the road's state is unknown: later windows are
# not waited for.
road_lost=""
answer() {
  local title=$1 shot=${SHOT:-$work/tmp/answer.png}
  shift
  if [ -n "$road_lost" ]; then
    fail "road: no window '$title' looked for, as '$road_lost' did not come"
    return 1
  fi
  if ! wait_until 120 shown "$title"; then
    fail "road: no window '$title'"
    road_lost=$title
    return 1
  fi
  local id key
  id=$(window_named "$title")
  wait_until 60 settled "$id" "$shot"
  xdotool windowfocus --sync "$id"
  for key in "$@"; do
    case "$key" in
      type:*) xdotool type --delay 10 "${key#type:}" ;;
      *) xdotool key "$key" ;;
    esac
  done
  return 0
}
# Idle: every button of the window (the four and the road's) shows its
# caption as at start-up, enabled (inside the focus frame, which moves).
button_rects=$( (grep '^Button' <<<"$controls"; cat <<<"$road_buttons") |
  awk '{print $4 - 10 "x" $5 - 10 "+" $2 + 5 "+" $3 + 5}')
idle() {
  import -window "$main" "$work/tmp/now.png" 2>/dev/null || return 1
  local rect
  for rect in $button_rects; do
    convert "$shots/client-area.png" -crop "$rect" +repage "$work/tmp/a.png"
    convert "$work/tmp/now.png" -crop "$rect" +repage "$work/tmp/b.png"
    [ "$(compare -metric AE "$work/tmp/a.png" "$work/tmp/b.png" null: 2>&1)" = 0 ] || return 1
  done
}
check "road: idle after the string list" wait_until 120 idle
differ() { ! cmp -s "$1" "$2"; }

# --- The road's captions, whole -------------------------------------------------
while read -r name x y w h; do
  check "road: $name's caption is whole" whole Button "$x" "$y" "$w" "$h"
done <<<"$road_buttons"

# --- A tooltip: the mouse resting on a road button shows what it does ------------
import -window root "$work/tmp/no-tip.png"
tip_shown() {
  import -window root "$work/tmp/tip.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/tmp/no-tip.png" "$work/tmp/tip.png" null: 2>&1)" -gt 500 ]
}
tip_gone() {
  import -window root "$work/tmp/tip.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/tmp/no-tip.png" "$work/tmp/tip.png" null: 2>&1)" = 0 ]
}
road_hover() {
  local name x y w h
  read -r name x y w h < <(grep "^$1 " <<<"$road_buttons")
  xdotool mousemove --window "$main" $((x + w / 2)) $((y + h / 2)) sleep 0.2 mousemove --window "$main" $((x + w / 2 + 1)) $((y + h / 2))
}
road_hover ExportButton
if wait_until 60 tip_shown; then
  pass "road: Export shows its tooltip"
  cp "$work/tmp/tip.png" "$shots/tooltip.png"
else
  fail "road: Export shows its tooltip"
fi
xdotool mousemove 0 0
check "road: the tooltip goes with the mouse" wait_until 60 tip_gone

# --- The working folder: the system's folder dialog, a path typed ---------------
# A whole path that is no folder is refused, and the dialog stays.
road_click FolderButton
SHOT=$shots/folder-dialog.png answer "Pick Working Folder" type:"$(windows_path "$near/no-such-folder")" Return
answer "Kestrin" Return
refused_and_kept() { gone "Kestrin" && shown "Pick Working Folder"; }
check "road: a path that is no folder is refused, and the dialog stays" wait_until 60 refused_and_kept
answer "Pick Working Folder" type:"$(windows_path "$near/road")" Return
check "road: the folder dialog closes" wait_until 60 gone "Pick Working Folder"
if wait_until 60 grep -qF "WorkingFolder=$(windows_path "$near/road")\\" "$app/Kestrin-window.ini"; then
  pass "road: the working folder is remembered beside the program"
else
  fail "road: the working folder is remembered beside the program"
  fail "road: the rest of the road is skipped: it works in that folder"
  return
fi

# --- Export -----------------------------------------------------------------------
road_click ExportButton
answer "Pick a Split to Export" type:"$(windows_path "$app/31.d")" Return
if SHOT=$shots/export-done.png answer "Kestrin" Escape; then
  check "road: export's question closes" wait_until 60 gone "Kestrin"
  check "road: idle after the export" wait_until 60 idle
  "$cli" export "$app" --strings "$list" --format csv --out "$work/cli/csv" --settings "$settings" >/dev/null
  "$cli" export "$app" --strings "$list" --format xlsx --out "$work/cli/xlsx" --settings "$settings" >/dev/null
  check "road: export's CSV tables equal kestrin-cli's" same_files "$road" "$work/cli/csv" '*.csv'
  check "road: export's workbook equals kestrin-cli's but for its date" \
    /usr/bin/python3 "$road_check" same-workbook "$road" "$work/cli/xlsx"
fi
# Again: the tables there may hold edits, so it asks; Escape keeps them.
before=$(fingerprint "$road")
road_click ExportButton
answer "Pick a Split to Export" type:"$(windows_path "$app/31.d")" Return
if SHOT=$shots/replace-question.png answer "Kestrin" Escape; then
  check "road: export again asks, and Escape closes the question" wait_until 60 gone "Kestrin"
  check "road: the cancelled export leaves the tables as they were" [ "$(fingerprint "$road")" = "$before" ]
  check "road: idle after the cancelled export" wait_until 60 idle
fi

# --- Import: a preview, Cancel, then Apply of two tables -----------------------
# Every engine's Pwr one more, in the exported CSV table.
/usr/bin/python3 "$road_check" raise-power "$road/_engine.csv"
# import_preview NAMES: the dialog opens in the working folder (the
# workbook there is proposed); NAMES is typed into its name field.
import_preview() {
  road_click ImportButton
  answer "Pick Edited Tables" type:"$1" Return &&
    answer "Pick a Split of the Folder to Change" type:"$(windows_path "$splits/31.d")" Return &&
    wait_until 120 shown "Import Tables"
}
before=$(fingerprint "$splits")
list_before=$(sha256sum <"$list")
if import_preview "$(windows_path "$road/_engine.csv")"; then
  preview=$(window_named "Import Tables")
  wait_until 60 settled "$preview" "$shots/import-preview.png"
  check "road: the preview is drawn with colours (old red, new green)" \
    [ "$(convert "$shots/import-preview.png" -fx '(r>0.5&&g<0.2&&b<0.2)||(g>0.35&&r<0.2&&b<0.2)' -format '%[fx:int(mean*w*h)]' info:)" -gt 50 ]
  report_button "$preview" 1 2  # Cancel
  check "road: Cancel closes the preview" wait_until 60 gone "Import Tables"
  check "road: Cancel leaves every split byte-identical" [ "$(fingerprint "$splits")" = "$before" ]
  check "road: Cancel leaves the string list byte-identical" [ "$(sha256sum <"$list")" = "$list_before" ]
  check "road: idle after Cancel" wait_until 60 idle
else
  fail "road: no import preview"
fi
# Two tables picked at once, as the dialog lists several names; only one
# was edited.
if import_preview '"_engine.csv" "_chassis.csv"'; then
  report_button "$(window_named "Import Tables")" 0 2  # Apply
  if SHOT=$shots/import-done.png answer "Kestrin" Return; then
    check "road: the import's message closes" wait_until 60 gone "Kestrin"
    mkdir -p "$work/cli/splits" && cp "$app"/[0-9][0-9].d "$work/cli/splits/"
    "$cli" import "$road/_engine.csv" "$road/_chassis.csv" --splits "$work/cli/splits" --strings "$list" \
      --settings "$settings" >/dev/null
    check "road: Apply gives the splits kestrin-cli import gives" same_files "$splits" "$work/cli/splits" '*.d'
    check "road: Apply changed the engine split" differ "$splits/07.d" "$app/07.d"
    check "road: the edited split is remembered" grep -qF "$(windows_path "$splits")\\07.d" "$app/Kestrin-window.ini"
  fi
else
  fail "road: no import preview for Apply"
fi

# --- Import refused: every problem in the report window, nothing changed --------
mkdir -p "$work/refused"
sed '2s/^\([^,]*\),[^,]*,/\1,not a number,/' "$road/_engine.csv" >"$work/refused/_engine.csv"
before=$(fingerprint "$splits")
road_click ImportButton
if answer "Pick Edited Tables" type:"$(windows_path "$work/refused/_engine.csv")" Return &&
  answer "Pick a Split of the Folder to Change" type:"$(windows_path "$splits/31.d")" Return &&
  wait_until 120 shown "Import Tables"; then
  wait_until 60 settled "$(window_named "Import Tables")" "$shots/import-refused.png"
  xdotool windowfocus --sync "$(window_named "Import Tables")" key Escape
  check "road: Escape closes the refusal" wait_until 60 gone "Import Tables"
  check "road: a refused import leaves every split byte-identical" [ "$(fingerprint "$splits")" = "$before" ]
  check "road: idle after the refusal" wait_until 60 idle
else
  fail "road: no report of the refused import"
fi

# --- Compare: the report, saved as text ---------------------------------------------
road_click CompareButton
answer "Pick the Old Version" type:"$(windows_path "$app/31.d")" Return &&
  answer "Pick the New Version" type:"$(windows_path "$splits/31.d")" Return
if wait_until 120 shown "Compare"; then
  report=$(window_named "Compare")
  wait_until 60 settled "$report" "$shots/compare.png"
  report_button "$report" 0 3  # Save as Text
  answer "Save Comparison as Text" type:"$(windows_path "$road/comparison.txt")" Return
  answer "Kestrin" Return
  check "road: the report comes back after saving" wait_until 60 shown "Compare"
  wait_until 60 gone "Kestrin"
  xdotool windowfocus --sync "$(window_named "Compare")" key Escape
  check "road: Escape closes the report" wait_until 60 gone "Compare"
  "$cli" diff "$app/" "$splits/" --strings "$list" "$list" --color never --settings "$settings" >"$work/cli/comparison.txt"
  check "road: the saved comparison equals kestrin-cli diff's text" cmp "$road/comparison.txt" "$work/cli/comparison.txt"
else
  fail "road: no comparison report"
fi

# --- Pack: the packed file into a folder picked in the folder dialog ------------
road_click PackButton
answer "Pick the Original to Pack Like" type:"$(windows_path "$sample/gtmode_data.dat")" Return &&
  answer "Pick a Split of the Folder to Pack" type:"$(windows_path "$splits/31.d")" Return &&
  answer "Pick Folder for the Packed File" type:"$(windows_path "$near/packed")" Return
if answer "Kestrin" Return; then
  check "road: pack's message closes" wait_until 60 gone "Kestrin"
  "$cli" pack "$splits" --like "$sample/gtmode_data.dat" --out "$work/cli/packed" >/dev/null
  check "road: the packed container equals kestrin-cli pack's" \
    cmp "$work/packed/gtmode_data.dat" "$work/cli/packed/gtmode_data.dat"
  check "road: idle after the pack" wait_until 60 idle
fi
