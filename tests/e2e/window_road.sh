# The edit road of the FLTK window, sourced by window.sh once buttons 1, 2
# and 4 have run: the splits of the sample container and its string list lie
# in the program's folder ($app). Works every road button through its real
# dialogs, report windows and questions, and checks that each action's files
# equal kestrin-cli's on the same inputs. Uses window.sh's helpers.

road_check=$(dirname "$0")/road_check.py
road=$work/road          # the working folder
splits=$work/road-splits # splits that the import edits
list=$app/jpn_unistrdb.dat.txt
declare -A road_x=([export]=59 [import]=146 [pack]=59 [compare]=146 [folder]=102)
declare -A road_y=([export]=238 [import]=238 [pack]=268 [compare]=268 [folder]=400)
mkdir -p "$road" "$work/cli/road"
cp "$app"/*.d "$work/tmp/" 2>/dev/null
mkdir -p "$splits" && cp "$app"/[0-9][0-9].d "$splits/"

road_click() { xdotool mousemove --window "$main" "${road_x[$1]}" "${road_y[$1]}" click 1; }

# answer TITLE KEYS...: waits for the window TITLE, shoots it into SHOT when
# set, and sends it the keys (typed text when the key is "type:TEXT").
answer() {
  local title=$1 shot=${SHOT:-}
  shift
  if ! wait_until 30 shown "$title"; then
    fail "no window '$title'"
    return 1
  fi
  local id
  id=$(window_named "$title")
  xdotool windowfocus --sync "$id"
  [ -z "$shot" ] || wait_until 20 settled "$id" "$shot"
  local key
  for key in "$@"; do
    case "$key" in
      type:*) xdotool type --delay 1 "${key#type:}" ;;
      *) xdotool key "$key" ;;
    esac
  done
  return 0
}
# The text of the FLTK field is typed over the preset name: select it all.
typed() { echo "ctrl+a type:$1 Return"; }


# --- The window with the road's buttons ----------------------------------------
shoot "$shots/window.png"
# Each road caption fits its button: the text, trimmed of the face around
# it, stays clear of the button's sides.
for b in export import pack compare folder; do
  w=84
  [ "$b" = folder ] && w=171
  x=$((road_x[$b] - w / 2)) y=$((road_y[$b] - 12))
  convert "$shots/window.png" -crop "$((w - 8))x15+$((x + 4))+$((y + 5))" +repage -colorspace gray "$work/tmp/road.png"
  text_w=$(convert "$work/tmp/road.png" -fuzz 15% -trim -format '%w' info:)
  check "road: the caption of $b fits its button ($text_w of $((w - 8)) pixels)" [ "$text_w" -lt $((w - 12)) ]
done

# --- The working folder --------------------------------------------------------
road_click folder
# shellcheck disable=SC2046
SHOT=$shots/folder-dialog.png answer "Pick Working Folder" type:"$road" Return
check "road: the folder dialog closes" wait_until 20 gone "Pick Working Folder"
check "road: the working folder is remembered beside the program" \
  wait_until 20 grep -qF "WorkingFolder=$road/" "$app/Kestrin-window.ini"

# --- Export ---------------------------------------------------------------------
road_click export
answer "Pick a Split to Export" ctrl+a type:"$app/31.d" Return
# The question at the end: open the folder, or close.
if SHOT=$shots/export-done.png answer "Kestrin" Escape; then
  check "road: export's question closes" wait_until 20 gone "Kestrin"
  check "road: buttons back after the export" wait_until 30 idle
  "$cli" export "$app" --strings "$list" --format csv --out "$work/cli/road/csv" --settings "$settings" >/dev/null
  "$cli" export "$app" --strings "$list" --format xlsx --out "$work/cli/road/xlsx" --settings "$settings" >/dev/null
  check "road: export's CSV tables equal kestrin-cli's" same_files "$road" "$work/cli/road/csv" '*.csv'
  check "road: export's workbook equals kestrin-cli's but for its date" \
    /usr/bin/python3 "$road_check" same-workbook "$road" "$work/cli/road/xlsx"
fi
# Again: the tables there may hold edits, so it asks; Cancel keeps them.
before=$(fingerprint "$road")
road_click export
answer "Pick a Split to Export" ctrl+a type:"$app/31.d" Return
if SHOT=$shots/replace-question.png answer "Kestrin" Escape; then
  check "road: export again asks, and Cancel closes the question" wait_until 20 gone "Kestrin"
  check "road: cancelled export leaves the tables as they were" [ "$(fingerprint "$road")" = "$before" ]
  check "road: idle after the cancelled export" wait_until 20 idle
fi

# --- Import: a preview, Cancel, then Apply --------------------------------------
# Every engine's Pwr one more, in the exported CSV table.
/usr/bin/python3 "$road_check" raise-power "$road/_engine.csv"
import_preview() {
  road_click import
  answer "Pick Edited Tables" ctrl+a type:"$road/_engine.csv" Return &&
    answer "Pick a Split of the Folder to Change" ctrl+a type:"$splits/31.d" Return &&
    wait_until 60 shown "Import Tables"
}
before=$(fingerprint "$splits")
list_before=$(sha256sum <"$list")
if import_preview; then
  preview=$(window_named "Import Tables")
  wait_until 20 settled "$preview" "$shots/import-preview.png"
  check "road: the preview is drawn with colours (old red, new green)" \
    [ "$(convert "$shots/import-preview.png" -fx '(r>0.5&&g<0.2&&b<0.2)||(g>0.35&&r<0.2&&b<0.2)' -format '%[fx:int(mean*w*h)]' info:)" -gt 50 ]
  report_button "$preview" 1 2  # Cancel
  check "road: Cancel closes the preview" wait_until 20 gone "Import Tables"
  check "road: Cancel leaves every split byte-identical" [ "$(fingerprint "$splits")" = "$before" ]
  check "road: Cancel leaves the string list byte-identical" [ "$(sha256sum <"$list")" = "$list_before" ]
  check "road: idle after Cancel" wait_until 20 idle
else
  fail "road: no import preview"
fi
if import_preview; then
  report_button "$(window_named "Import Tables")" 0 2  # Apply
  if SHOT=$shots/import-done.png answer "Kestrin" Return; then
    check "road: the import's message closes" wait_until 20 gone "Kestrin"
    mkdir -p "$work/cli/road/splits" && cp "$app"/[0-9][0-9].d "$work/cli/road/splits/"
    "$cli" import "$road/_engine.csv" --splits "$work/cli/road/splits" --strings "$list" --settings "$settings" >/dev/null
    check "road: Apply gives the splits kestrin-cli import gives" same_files "$splits" "$work/cli/road/splits" '*.d'
    check "road: the edited split is remembered" grep -q "=$splits/" "$app/Kestrin-window.ini"
  fi
else
  fail "road: no import preview for Apply"
fi

# --- Compare: the report, saved as text -----------------------------------------
road_click compare
answer "Pick the Old Version" ctrl+a type:"$app/31.d" Return &&
  answer "Pick the New Version" ctrl+a type:"$splits/31.d" Return
if wait_until 60 shown "Compare"; then
  report=$(window_named "Compare")
  wait_until 20 settled "$report" "$shots/compare.png"
  report_button "$report" 0 3  # Save as Text
  answer "Save Comparison as Text" ctrl+a type:"$road/comparison.txt" Return
  answer "Kestrin" Return
  check "road: the report comes back after saving" wait_until 20 shown "Compare"
  xdotool windowfocus --sync "$(window_named "Compare")" key Escape
  check "road: Escape closes the report" wait_until 20 gone "Compare"
  "$cli" diff "$app/" "$splits/" --strings "$list" "$list" --color never --settings "$settings" >"$work/cli/road/comparison.txt"
  check "road: the saved comparison equals kestrin-cli diff's text" cmp "$road/comparison.txt" "$work/cli/road/comparison.txt"
else
  fail "road: no comparison report"
fi

# --- Pack -------------------------------------------------------------------------
mkdir -p "$work/packed"
road_click pack
answer "Pick the Original to Pack Like" ctrl+a type:"$app/gtmode_data.dat" Return &&
  answer "Pick a Split of the Folder to Pack" ctrl+a type:"$splits/31.d" Return &&
  answer "Pick Folder for the Packed File" type:"$work/packed" Return
if answer "Kestrin" Return; then
  "$cli" pack "$splits" --like "$app/gtmode_data.dat" --out "$work/cli/road/packed" >/dev/null
  check "road: the packed container equals kestrin-cli pack's" cmp "$work/packed/gtmode_data.dat" "$work/cli/road/packed/gtmode_data.dat"
  check "road: idle after the pack" wait_until 20 idle
fi

# --- Files dropped on the window ------------------------------------------------
# drop PATH: drags PATH from the test's drag source onto the window's free
# band between the buttons, as from a file manager. The source stays until
# drop_done, as the window fetches the dropped data from it.
drop() {
  local log=$work/tmp/drag-source.out
  : >"$log"
  (exec "$drag_source" "$1") >"$log" 2>>"$work/drag-source.log" &
  local source_pid=$!
  if wait_until 20 grep -q ready "$log" && wait_until 20 shown "drag source"; then
    local source
    source=$(window_named "drag source")
    xdotool mousemove --window "$source" 60 30 sleep 0.2 mousedown 1 sleep 0.2 \
      mousemove --window "$main" 102 290 sleep 0.2 mousemove --window "$main" 102 292 sleep 0.3 mouseup 1
  else
    fail "drop: the drag source did not appear"
  fi
  drag_pid=$source_pid
  return 0
}
drop_done() {
  kill "$drag_pid" 2>/dev/null
  wait "$drag_pid" 2>/dev/null
  wait_until 20 gone "drag source"
}
if [ -n "$drag_source" ]; then
  # An edited table goes to the import's preview: it was applied above, so
  # the preview says it changes nothing.
  drop "$road/_engine.csv"
  if answer "Pick a Split of the Folder to Change" ctrl+a type:"$splits/31.d" Return && drop_done &&
    SHOT=$shots/drop-table.png answer "Import Tables" Escape; then
    pass "drop: a table opens the import's preview"
    check "drop: the preview closes" wait_until 20 gone "Import Tables"
  else
    fail "drop: a dropped table did not reach the import"
  fi
  # A file that is no source nor table is named in a message.
  drop "$app/Kestrin.ini"
  if wait_until 30 shown "Kestrin" && drop_done && SHOT=$shots/drop-unknown.png answer "Kestrin" Return; then
    check "drop: an unknown file is named in a message" wait_until 20 gone "Kestrin"
  else
    fail "drop: no message for an unknown file"
  fi
  # The string database, dropped, runs the string database button's action.
  rm -f "$app/jpn_unistrdb.dat.txt.bak"
  mv "$app/jpn_unistrdb.dat.txt" "$app/jpn_unistrdb.dat.txt.bak"
  drop "$app/jpn_unistrdb.dat"
  check "drop: the string database writes its string list" wait_until 30 test -s "$app/jpn_unistrdb.dat.txt"
  drop_done
  check "drop: the list equals button 2's" wait_until 20 cmp -s "$app/jpn_unistrdb.dat.txt" "$app/jpn_unistrdb.dat.txt.bak"
  check "drop: idle after the dropped string database" wait_until 20 idle
  rm -f "$app/jpn_unistrdb.dat.txt.bak"
else
  echo "skip: files dropped on the window (no drag source given)"
fi
