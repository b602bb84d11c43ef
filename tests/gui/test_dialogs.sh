#!/usr/bin/env bash
# The settings dialog and the list editor used as a person would: k524.exe
# under Wine in Xvfb, driven by xdotool with keys and mouse; the settings
# file is checked line by line and screenshots are kept as artefacts.
# Usage: tests/gui/test_dialogs.sh WINDOWS_BUILD_DIR [ARTEFACT_DIR]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
BUILD=$(cd "${1:?usage: test_dialogs.sh WINDOWS_BUILD_DIR [ARTEFACT_DIR]}" && pwd)
ARTEFACTS=${2:-$BUILD/gui-artefacts}
EXE=$BUILD/src/app/k524.exe
WINE_RUN=$SOURCE/cmake/wine-run.sh
FAILURES=0
export K524_BINARY_DIR=$BUILD

# shellcheck source=xdo.sh
. "$HERE/xdo.sh"

for tool in Xvfb xdotool import convert wine; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
[ -f "$EXE" ] || { echo "no $EXE: build the target k524 first" >&2; exit 1; }

WORK=$(mktemp -d)
trap stop_everything EXIT
mkdir -p "$ARTEFACTS" "$WORK/app"
"$SOURCE/scripts/wine-prefix.sh" "$BUILD"
# One wineserver for all the runs: a program started while the previous
# one's server is shutting down can hang without a window.
WINEPREFIX="$BUILD/wineprefix" wineserver -p
start_display

TITLE='^k524'
MAIN_W=659 MAIN_H=214  # client area of the settings dialog
EDIT_W=273 EDIT_H=296  # client area of the list editor
HOST_INPUT=$SOURCE/tests/fixtures/host-line-shift-jis.txt
DEFAULT_WIDTHS=-1,0,13,18,25,35,50,70,100,140,200

# Client coordinates of the controls the tests touch (centres, from the layout).
combo1() { click_client "$1" $MAIN_W $MAIN_H 128 20; }
edit_button3() { click_client "$1" $MAIN_W $MAIN_H 290 19; }
check_zusun() { click_client "$1" $MAIN_W $MAIN_H 336 18; }
combo2() { click_client "$1" $MAIN_W $MAIN_H 168 50; }
combo3() { click_client "$1" $MAIN_W $MAIN_H 168 80; }
combo4() { click_client "$1" $MAIN_W $MAIN_H 128 110; }
edit_button4() { click_client "$1" $MAIN_W $MAIN_H 290 109; }
combo5() { click_client "$1" $MAIN_W $MAIN_H 129 140; }
edit_button5() { click_client "$1" $MAIN_W $MAIN_H 290 139; }
check_both() { click_client "$1" $MAIN_W $MAIN_H 336 139; }
check_caps() { click_client "$1" $MAIN_W $MAIN_H 415 139; }
notes() { click_client "$1" $MAIN_W $MAIN_H 480 60; }
list_input() { click_client "$1" $EDIT_W $EDIT_H 92 20; }
list_first() { click_client "$1" $EDIT_W $EDIT_H 92 40; }
list_add() { click_client "$1" $EDIT_W $EDIT_H 226 24; }
list_insert() { click_client "$1" $EDIT_W $EDIT_H 225 62; }
list_up() { click_client "$1" $EDIT_W $EDIT_H 225 100; }
list_down() { click_client "$1" $EDIT_W $EDIT_H 225 138; }
list_delete() { click_client "$1" $EDIT_W $EDIT_H 225 176; }
list_ok() { click_client "$1" $EDIT_W $EDIT_H 46 276; }

replace_text() {  # select the whole text of the focused box and type over it
  keys Home shift+End
  type_text "$1"
}

# ---- 1. a settings run: type, pick, tick, Enter ----
echo "== settings run, OK with Enter"
cp "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT"
cp "$EXE" "$WORK/app/k524.exe"
start_k524
W=$(wait_window "$TITLE")
[ -n "$W" ] || { fail "the settings dialog did not appear"; exit 1; }
settle "$W"
geometry "$W"
expect_equal "window placed at the default 50, 50" "50,50" "$WX,$WY"
# Wine's own frame: 3 px borders and a 19 px caption around the 659 x 214 client area.
expect_equal "window size" "665x239" "${WW}x${WH}"
shot "$W" settings-dialog
BX=$((WX + (WW - MAIN_W) / 2)) BY=$((WY + WH - MAIN_H - (WW - MAIN_W) / 2))
expect_equal "form background clMoneyGreen" "srgb(192,220,192)" "$(pixel $((BX + 240)) $((BY + 145)))"
expect_equal "notes background" "srgb(187,235,244)" "$(pixel $((BX + 505)) $((BY + 150)))"
focus "$W"
combo1 "$W"
replace_text 250
combo2 "$W"  # drops the colour list down
keys Down Down Down Return
combo3 "$W"
keys Down Down Down Down Down Return
check_zusun "$W"
combo4 "$W"
replace_text 35
combo5 "$W"
replace_text 3
shot "$W" settings-dialog-filled
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
expect_equal "exit code of the settings run" 0 "$EXIT_CODE"
expect_settings "OK saved what was entered" 50 50 0 0 250 1 3 5 35 3 \
  100,200,300,400,500,1000,2000,3000,4000,5000 $DEFAULT_WIDTHS 1,2,5,10,20,50
expect_equal "a settings run leaves hq for the host" "$(printf 'hq\r\n' | od -c)" \
  "$(od -c <"$WORK/app/JWC_TEMP.TXT")"

# ---- 2. the list editor: add, insert, move, delete, OK ----
echo "== list editor, OK"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 120 90 300 200 250 1 3 5 35 3 \
  100,200,300,400,500,1000,2000,3000,4000,5000 $DEFAULT_WIDTHS 1,2,5,10,20,50; } >"$WORK/app/k524.dat"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
geometry "$W"
expect_equal "window placed where the settings file says" "120,90" "$WX,$WY"
focus "$W"
edit_button3 "$W"
E=$(wait_window '間隔 一覧編集')
[ -n "$E" ] || { fail "the list editor did not appear"; exit 1; }
sleep 0.5
geometry "$E"
expect_equal "list editor placed where the settings file says" "300,200" "$WX,$WY"
shot "$E" list-editor
list_add "$E"  # the input box starts with the box's text, 250
list_first "$E"
keys Down  # selects 200
list_input "$E"
replace_text 150
list_insert "$E"  # 150 goes before 200, which stays selected
list_up "$E"
list_down "$E"
list_down "$E"
shot "$E" list-editor-edited
list_delete "$E"  # 200, moved below 300
list_ok "$E"
window_gone '一覧編集' || fail "OK did not close the list editor"
focus "$W"
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
expect_settings "edited interval list came back and was saved" 120 90 300 200 250 1 3 5 35 3 \
  100,150,300,400,500,1000,2000,3000,4000,5000,250 $DEFAULT_WIDTHS 1,2,5,10,20,50

# ---- 3. list editor: Escape and the close box drop edits; Enter is OK ----
echo "== list editor, cancel and Enter"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
edit_button4 "$W"
E=$(wait_window '線幅 一覧編集')
list_first "$E"
list_delete "$E"
keys Escape
window_gone '一覧編集' || fail "Escape did not close the list editor"
focus "$W"
edit_button3 "$W"
E=$(wait_window '間隔 一覧編集')
list_first "$E"
list_delete "$E"
keys alt+F4
window_gone '一覧編集' || fail "Alt+F4 did not close the list editor"
focus "$W"
edit_button5 "$W"
E=$(wait_window '複線回数 一覧編集')
list_first "$E"
list_delete "$E"  # 1
list_input "$E"
replace_text 7
keys Return  # adds, the editor stays open
[ -n "$(xdotool search --onlyvisible --name '複線回数 一覧編集' 2>/dev/null)" ] &&
  pass "Enter in the input box keeps the editor open" || fail "Enter in the input box closed the editor"
shot "$E" list-editor-enter
keys alt+y
window_gone '一覧編集' || fail "Alt+Y did not close the list editor"
focus "$W"
notes "$W"
keys Return  # the notes leave Enter to the OK button
window_gone "$TITLE" || fail "Enter on the notes did not close the dialog"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
expect_settings "cancelled lists kept, Enter in the input box added its value" 120 90 300 200 250 1 3 5 35 3 \
  100,150,300,400,500,1000,2000,3000,4000,5000,250 $DEFAULT_WIDTHS 2,5,10,20,50,7

# ---- 4. keyboard only: tab order, Space, mnemonics, Enter on the notes ----
echo "== settings run by keyboard"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
type_text 125  # the interval box has the focus, its text selected
keys Tab Tab space  # past 編集 to 図寸, which was ticked
keys Tab Down Down  # colour 5
keys Tab Down  # line type 6
keys Tab
type_text 50  # width
keys Tab Tab
type_text 4  # count
keys Tab space  # the count list's 編集
E=$(wait_window '複線回数 一覧編集')
[ -n "$E" ] || fail "Space on 編集 did not open the list editor"
focus "$E"
type_text 8  # over the selected 4 in the input box
keys alt+a  # 追加(&A)
keys alt+y  # ＯＫ (&Y)
window_gone '一覧編集' || fail "Alt+Y did not close the list editor"
focus "$W"
notes "$W"
keys Tab space  # Tab leaves the notes for the next tab stop, OK
window_gone "$TITLE" || fail "Tab from the notes did not reach OK"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
expect_settings "keyboard entries in tab order saved" 120 90 300 200 125 0 5 6 50 4 \
  100,150,300,400,500,1000,2000,3000,4000,5000,250 $DEFAULT_WIDTHS 2,5,10,20,50,7,8

# ---- 5. Escape and the close box save nothing ----
for how in Escape closebox; do
  echo "== settings run left with $how"
  cp "$WORK/app/k524.dat" "$WORK/before.dat"
  start_k524
  W=$(wait_window "$TITLE")
  settle "$W"
  focus "$W"
  combo1 "$W"
  replace_text 999
  check_zusun "$W"
  if [ "$how" = Escape ]; then
    keys Escape
  else
    geometry "$W"
    # The close box sits at the right end of the caption Wine draws.
    xdotool mousemove --window "$W" $((WW - 12)) 12 click 1
  fi
  window_gone "$TITLE" || fail "$how did not close the dialog"
  wait_exit
  expect_equal "exit code" 0 "$EXIT_CODE"
  cmp -s "$WORK/before.dat" "$WORK/app/k524.dat" && pass "$how saved nothing" ||
    fail "$how changed the settings file"
done
rm -f "$WORK/app/k524.dat"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
keys Escape
window_gone "$TITLE" || fail "Escape did not close the dialog"
wait_exit
[ -e "$WORK/app/k524.dat" ] && fail "Escape created a settings file" || pass "Escape created no settings file"

# ---- 6. processing runs: no dialog; a failure is shown in a message box ----
echo "== processing runs"
cp "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 50 50 0 0 100 0 0 0 -1 1 100 -1 1; } >"$WORK/app/k524.dat"
cp "$WORK/app/k524.dat" "$WORK/before.dat"
start_k524 1
wait_exit
expect_equal "exit code of a processing run" 0 "$EXIT_CODE"
cmp -s "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT" && fail "the processing run did not write JWC_TEMP.TXT" ||
  pass "the processing run rewrote JWC_TEMP.TXT"
cmp -s "$WORK/before.dat" "$WORK/app/k524.dat" && pass "a processing run left the settings file alone" ||
  fail "a processing run changed the settings file"
rm -f "$WORK/app/JWC_TEMP.TXT"
mkdir "$WORK/app/JWC_TEMP.TXT"  # cannot be written
start_k524 2
M=$(wait_window "$TITLE")
if [ -n "$M" ]; then
  sleep 0.5
  shot "$M" processing-error
  pass "a failed write is reported in a message box"
  focus "$M"
  keys Return
else
  fail "no message box for a failed write"
fi
wait_exit
expect_equal "exit code of a failed processing run" 1 "$EXIT_CODE"

# ---- 7. 両側: by mouse, by Tab and Space, by Alt+B; line 14 only when on ----
echo "== both sides"
BOTH_BASE=(120 90 300 200 125 0 5 6 50 4 100,200 -1,0 1,2)
rm -rf "$WORK/app/JWC_TEMP.TXT"
cp "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' "${BOTH_BASE[@]}"; } >"$WORK/app/k524.dat"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
check_both "$W"
shot "$W" settings-dialog-both
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
expect_settings "両側 ticked with the mouse is saved as line 14" "${BOTH_BASE[@]}" 1

start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
combo5 "$W"
keys Tab Tab space  # past the count's 編集 to 両側, ticked by the last run
keys Tab space      # 両側 is the last stop before OK
window_gone "$TITLE" || fail "Tab from 両側 did not reach OK"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
expect_settings "両側 cleared by keyboard: 13 lines as before" "${BOTH_BASE[@]}"

start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
keys alt+b  # 両側 (&B) from the interval box
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
expect_settings "Alt+B ticks 両側" "${BOTH_BASE[@]}" 1

# ---- 8. OK refuses a field that is not a number: message owned by the dialog ----
echo "== bad numbers are refused, one field at a time"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 50 50 0 0 100 0 0 0 -1 1 \
  100,200 $DEFAULT_WIDTHS 1,2; } >"$WORK/app/k524.dat"
cp "$WORK/app/k524.dat" "$WORK/before.dat"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
n=0
for field in "combo1 12,5 8" "combo4 30001 9" "combo5 abc 4"; do
  set -- $field
  n=$((n + 1))
  focus "$W"
  "$1" "$W"
  replace_text "$2"
  keys Return
  M=$(wait_other_window "$TITLE" "$W")
  if [ -z "$M" ]; then
    fail "no message for '$2' in $1"
    continue
  fi
  pass "'$2' in $1 brings a message"
  shot "$M" "bad-number-$n"
  # The box is modal to the dialog: a click on the dialog's cancel button does nothing.
  click_client "$W" $MAIN_W $MAIN_H 165 194
  xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | grep -qx "$W" &&
    pass "the dialog cannot be used while the message is up" ||
    fail "the dialog reacted behind the message box"
  cmp -s "$WORK/before.dat" "$WORK/app/k524.dat" && pass "nothing saved" ||
    fail "a refused OK changed the settings file"
  focus "$M"
  keys Return
  window_closed "$M" || fail "Enter did not close the message box"
  type_text "$3"  # the refused field has the focus, its text selected
done
keys Return
window_gone "$TITLE" || fail "OK did not close the dialog once every field was right"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
expect_settings "the corrected values replaced the refused ones" 50 50 0 0 8 0 0 0 9 4 \
  100,200 $DEFAULT_WIDTHS 1,2

# ---- 9. full-width digits typed with the IME on are saved half-width ----
echo "== full-width digits"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
combo1 "$W"
# Characters outside the keyboard layout reach Wine only once xdotool's
# remapped key is known to it: the first such text is typed twice.
keys Home shift+End
type_slowly '２５０．５'
keys Home shift+End
type_slowly '２５０．５'
combo4 "$W"
keys Home shift+End
type_slowly '－１'
combo5 "$W"
keys Home shift+End
type_slowly ' ３ '
shot "$W" full-width-digits
keys Return
window_gone "$TITLE" || fail "full-width digits were refused"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
expect_settings "full-width digits saved as half-width values" 50 50 0 0 250.5 0 0 0 -1 3 \
  100,200 $DEFAULT_WIDTHS 1,2

# ---- 10. positions out of reach are moved into the work area; the list
# editor with no stored position opens beside the dialog ----
echo "== positions off the screen"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 5000 4000 0 0 100 0 0 0 -1 1 \
  100,200 $DEFAULT_WIDTHS 1,2; } >"$WORK/app/k524.dat"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
geometry "$W"
MX=$WX MY=$WY
expect_equal "dialog stored far off the screen moves into its corner" "$((1024 - WW)),$((768 - WH))" "$WX,$WY"
shot "$W" off-screen-position
focus "$W"
edit_button3 "$W"
E=$(wait_window '間隔 一覧編集')
if [ -n "$E" ]; then
  sleep 0.5
  geometry "$E"
  EX=$WX EY=$WY
  # No room right of the dialog: left of it, lifted to stay on the screen.
  expect_equal "list editor with no stored position opens beside the dialog" \
    "$((MX - WW)),$((768 - WH))" "$WX,$WY"
  # After add the input box has the focus with its text selected: typing replaces it.
  list_input "$E"
  replace_text 10
  list_add "$E"
  type_text 20
  list_insert "$E"
  shot "$E" list-editor-after-add
  list_ok "$E"
  window_gone '一覧編集' || fail "OK did not close the list editor"
fi
focus "$W"
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
expect_settings "positions as left on screen; add and insert took the typed values" \
  "$MX" "$MY" "${EX:-}" "${EY:-}" 100 0 0 0 -1 1 100,200,10,20 $DEFAULT_WIDTHS 1,2

echo "== captions out of reach"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 100 -5 900 700 100 0 0 0 -1 1 \
  100,200 $DEFAULT_WIDTHS 1,2; } >"$WORK/app/k524.dat"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
geometry "$W"
expect_equal "caption above the screen's top edge: moved down onto it" "100,0" "$WX,$WY"
focus "$W"
edit_button4 "$W"
E=$(wait_window '線幅 一覧編集')
if [ -n "$E" ]; then
  sleep 0.5
  geometry "$E"
  expect_equal "list editor stored at 900, 700 moved fully onto the screen" \
    "$((1024 - WW)),$((768 - WH))" "$WX,$WY"
  focus "$E"
  keys Escape
  window_gone '一覧編集' || fail "Escape did not close the list editor"
fi
focus "$W"
keys Escape
window_gone "$TITLE" || fail "Escape did not close the dialog"
wait_exit

# ---- 11. a processing run with interval 0: nothing drawn, a message, a failure ----
echo "== zero interval"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 50 50 0 0 0 0 0 0 -1 2 \
  100,200 $DEFAULT_WIDTHS 1,2; } >"$WORK/app/k524.dat"
rm -rf "$WORK/app/JWC_TEMP.TXT"  # the folder of the failed write above
cp "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT"
start_k524 1
M=$(wait_window "$TITLE")
if [ -n "$M" ]; then
  sleep 0.5
  shot "$M" zero-interval
  pass "the zero interval is reported in a message box"
  focus "$M"
  keys Return
else
  fail "no message box for a zero interval"
fi
wait_exit
expect_equal "exit code of a zero-interval run" 1 "$EXIT_CODE"
expect_equal "JWC_TEMP.TXT holds only hq" "$(printf 'hq\r\n' | od -c)" "$(od -c <"$WORK/app/JWC_TEMP.TXT")"

# ---- 12. the ask run: the dialog over a processing run ----
echo "== ask run"
ASK_SETTINGS=(50 50 0 0 100 0 2 0 -1 2 100,200 $DEFAULT_WIDTHS 1,2)
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' "${ASK_SETTINGS[@]}"; } >"$WORK/app/k524.dat"
cp "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT"
start_k524 3
W=$(wait_window "$TITLE")
[ -n "$W" ] || fail "the ask run showed no dialog"
settle "$W"
focus "$W"
type_text 250  # the interval box has the focus, its text selected
shot "$W" ask-run
keys Return
window_gone "$TITLE" || fail "Enter did not close the ask run's dialog"
wait_exit
expect_equal "exit code of the ask run" 0 "$EXIT_CODE"
expect_settings "the ask run saved the new interval" 50 50 0 0 250 0 2 0 -1 2 100,200 $DEFAULT_WIDTHS 1,2
cp "$WORK/app/JWC_TEMP.TXT" "$WORK/asked.txt"
# The same drawing as a run in mode 1 with the saved settings.
cp "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT"
start_k524 1
wait_exit
if cmp -s "$WORK/asked.txt" "$WORK/app/JWC_TEMP.TXT" && ! cmp -s "$HOST_INPUT" "$WORK/asked.txt"; then
  pass "OK drew what k524.bat draws with the saved settings"
else
  fail "the ask run's drawing differs from a run in mode 1"
fi

cp "$WORK/app/k524.dat" "$WORK/before.dat"
cp "$HOST_INPUT" "$WORK/app/JWC_TEMP.TXT"
start_k524 3
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
type_text 999
keys Escape
window_gone "$TITLE" || fail "Escape did not close the ask run's dialog"
wait_exit
expect_equal "exit code of a cancelled ask run" 0 "$EXIT_CODE"
expect_equal "Escape leaves hq: nothing drawn" "$(printf 'hq\r\n' | od -c)" "$(od -c <"$WORK/app/JWC_TEMP.TXT")"
cmp -s "$WORK/before.dat" "$WORK/app/k524.dat" && pass "Escape saved nothing" ||
  fail "Escape in the ask run changed the settings file"

# ---- 13. the list editor refuses a value of the wrong kind ----
echo "== list editor refuses values of the wrong kind"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
edit_button3 "$W"
E=$(wait_window '間隔 一覧編集')
if [ -n "$E" ]; then
  sleep 0.5
  list_input "$E"
  replace_text abc
  keys Return
  M=$(wait_other_window "$TITLE" "$W")
  if [ -n "$M" ]; then
    pass "'abc' in the interval list brings a message"
    shot "$M" bad-list-value
    focus "$M"
    keys Return
    window_closed "$M" || fail "Enter did not close the message box"
  else
    fail "no message for 'abc' in the interval list"
  fi
  focus "$E"
  type_text 75  # the refused text is selected in the input box
  keys Return
  keys alt+y
  window_gone '一覧編集' || fail "Alt+Y did not close the list editor"
fi
focus "$W"
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
# The editor opened right of the dialog (50 + 665) and was saved there.
expect_settings "the refused value left out, the corrected one added" 50 50 715 50 250 0 2 0 -1 2 \
  100,200,75 $DEFAULT_WIDTHS 1,2

# ---- 14. a failed save keeps the dialog and what was typed ----
echo "== failed save"
cp "$WORK/app/k524.dat" "$WORK/before.dat"
rm "$WORK/app/k524.dat"
mkdir "$WORK/app/k524.dat"  # cannot be written
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
type_text 333
keys Return
M=$(wait_other_window "$TITLE" "$W")
if [ -n "$M" ]; then
  pass "a failed save brings a message"
  shot "$M" settings-not-saved
  focus "$M"
  keys Return
  window_closed "$M" || fail "Enter did not close the message box"
else
  fail "no message for a failed save"
fi
xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | grep -qx "$W" &&
  pass "the dialog stays open after a failed save" || fail "a failed save closed the dialog"
rmdir "$WORK/app/k524.dat"
focus "$W"
keys Return  # the typed 333 is still there
window_gone "$TITLE" || fail "Enter did not close the dialog once the save could succeed"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
[ -f "$WORK/app/k524.dat" ] && sed -n 5p "$WORK/app/k524.dat" | tr -d '\r' | grep -qx 333 &&
  pass "the typed interval was saved on the second OK" || fail "the typed interval was lost"

# ---- 15. バージョン情報 in the system menu ----
echo "== version in the system menu"
start_k524
W=$(wait_window "$TITLE")
settle "$W"
focus "$W"
keys alt+space
keys v
M=$(wait_other_window "$TITLE" "$W")
if [ -n "$M" ]; then
  pass "バージョン情報 opens a box"
  shot "$M" version-box
  focus "$M"
  keys Return
  window_closed "$M" || fail "Enter did not close the version box"
else
  fail "no version box from the system menu"
fi
focus "$W"
keys Escape
window_gone "$TITLE" || fail "Escape did not close the dialog"
wait_exit

# ---- 16. nothing to offset: a message, hq, a failure ----
echo "== nothing selected"
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 50 50 0 0 100 0 0 0 -1 1; } >"$WORK/app/k524.dat"
printf 'hq\r\nlg0\r\nly0\r\nhp1 0 0\r\nhp2 0 1\r\nch 0 0 1 0 "abc\r\n' >"$WORK/app/JWC_TEMP.TXT"
start_k524 1
M=$(wait_window "$TITLE")
if [ -n "$M" ]; then
  sleep 0.5
  shot "$M" nothing-selected
  pass "a selection of text only is reported in a message box"
  focus "$M"
  keys Return
else
  fail "no message box for a selection of text only"
fi
wait_exit
expect_equal "exit code of a run with nothing to offset" 1 "$EXIT_CODE"
expect_equal "JWC_TEMP.TXT holds only hq" "$(printf 'hq\r\n' | od -c)" "$(od -c <"$WORK/app/JWC_TEMP.TXT")"

# ---- 17. a list of intervals, 留線 with 両側, 元の線と同じ ----
echo "== interval lists, end caps and the source's attributes"
LISTS=(100,200 $DEFAULT_WIDTHS 1,2)
{ printf '\xEF\xBB\xBF'; printf '%s\r\n' 50 50 0 0 100 0 0 0 -1 4 "${LISTS[@]}"; } >"$WORK/app/k524.dat"
cp "$WORK/app/k524.dat" "$WORK/before.dat"
start_k524
W=$(wait_window "$TITLE")
focus "$W"
check_caps "$W"  # 留線 is disabled while 両側 is off: the click does nothing
n=0
for typed in "150 0" "150 -12.5"; do
  n=$((n + 1))
  focus "$W"
  combo1 "$W"
  replace_text "$typed"
  keys Return
  M=$(wait_other_window "$TITLE" "$W")
  if [ -z "$M" ]; then
    fail "no message for the interval list '$typed'"
    continue
  fi
  pass "the interval list '$typed' brings a message"
  shot "$M" "bad-interval-list-$n"
  cmp -s "$WORK/before.dat" "$WORK/app/k524.dat" && pass "nothing saved" ||
    fail "a refused interval list changed the settings file"
  focus "$M"
  keys Return
  window_closed "$M" || fail "Enter did not close the message box"
done
focus "$W"
combo1 "$W"
replace_text "150 12.5"
keys Return
window_gone "$TITLE" || fail "the interval list 150 12.5 was refused"
wait_exit
expect_equal "exit code" 0 "$EXIT_CODE"
expect_settings "a list of intervals: the first on line 5, the list on line 15, 留線 off" \
  50 50 0 0 150 0 0 0 -1 4 "${LISTS[@]}" 0 "150 12.5"

start_k524
W=$(wait_window "$TITLE")
focus "$W"
check_both "$W"
check_caps "$W"  # enabled by 両側
combo2 "$W"
keys Home Return  # 元の線と同じ, the first colour
combo3 "$W"
keys Home Return
combo4 "$W"
# Up in the closed box steps back through the list to its first entry.
keys Down Up Up Up Up Up Up Up Up Up Up Up Up Up
shot "$W" settings-dialog-walls
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
expect_settings "両側, 留線 and 元の線と同じ for colour, line type and width saved" \
  50 50 0 0 150 0 -1 -1 -2 4 "${LISTS[@]}" 1 "150 12.5" 1

# The list editor takes a list of intervals as one suggestion.
start_k524
W=$(wait_window "$TITLE")
focus "$W"
edit_button3 "$W"
E=$(wait_window '間隔 一覧編集')
if [ -n "$E" ]; then
  focus "$E"
  list_input "$E"
  replace_text "100 25"
  list_add "$E"
  list_ok "$E"
  window_gone '一覧編集' || fail "OK did not close the list editor"
else
  fail "編集 did not open the interval list editor"
fi
focus "$W"
check_both "$W"  # off again: 留線 stays ticked but is disabled
keys Return
window_gone "$TITLE" || fail "Enter did not close the dialog"
wait_exit
EDITOR_AT=$(sed -n '3,4p' "$WORK/app/k524.dat" | tr -d '\r' | paste -sd' ')
read -r EX EY <<<"$EDITOR_AT"
expect_settings "a list of intervals kept among the suggestions" \
  50 50 "$EX" "$EY" 150 0 -1 -1 -2 4 '100,200,"100 25"' $DEFAULT_WIDTHS 1,2 0 "150 12.5" 1

if [ "$FAILURES" -gt 0 ]; then
  echo "$FAILURES GUI check(s) failed; screenshots in $ARTEFACTS" >&2
  exit 1
fi
echo "all GUI checks passed; screenshots in $ARTEFACTS"
