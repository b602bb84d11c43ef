# Helpers for driving k524.exe under Wine in Xvfb with xdotool: a display of
# its own, starting the program, finding windows, clicks in client
# coordinates, screenshots and checks. Sourced by the GUI test scripts.

# Starts Xvfb on the first free display from 90 on; sets DISPLAY and XVFB_PID.
start_display() {
  local n i
  for n in $(seq 90 139); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    # Ready once it answers (at most 10 s); a server that ended lost the display to another.
    for i in $(seq 1 100); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      if DISPLAY=":$n" xdotool getmouselocation >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  echo "no free X display" >&2
  return 1
}

stop_everything() {
  WINEPREFIX="$BUILD/wineprefix" wineserver -k 2>/dev/null || true
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  cp "$WORK/wine.log" "$ARTEFACTS/wine.log" 2>/dev/null || true
  rm -rf "$WORK"
}

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

pass() { echo "ok: $*"; }

# Starts the program in the work folder (never piped: wine's helpers would
# inherit the pipe). Sets APP_PID.
start_k524() {
  (cd "$WORK/app" && exec "$WINE_RUN" ./k524.exe "$@" >>"$WORK/wine.log" 2>&1) &
  APP_PID=$!
}

# Waits until the program has ended; sets EXIT_CODE (124 on timeout, and
# the program is ended so that its window does not stand in for the next one).
wait_exit() {
  local i
  EXIT_CODE=124
  for i in $(seq 1 300); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      EXIT_CODE=0
      wait "$APP_PID" || EXIT_CODE=$?
      return 0
    fi
    sleep 0.1
  done
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  window_gone '.' || true
}

# The visible window whose title matches the pattern. When none comes, the
# screen and the list of windows are kept for the report.
wait_window() {
  local wid
  wid=$({ timeout 120 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null || true; } | head -1)
  if [ -z "$wid" ]; then
    MISSING=$((${MISSING:-0} + 1))
    import -window root "$ARTEFACTS/missing-window-$MISSING.png" 2>/dev/null || true
    {
      echo "no window '$1'; windows now:"
      local w
      for w in $(xdotool search --name '.*' 2>/dev/null); do
        echo "$w '$(xdotool getwindowname "$w" 2>/dev/null)' $(xdotool getwindowgeometry "$w" 2>/dev/null | tr '\n' ' ')"
      done
    } >"$ARTEFACTS/missing-window-$MISSING.txt" 2>&1
  fi
  echo "$wid"
}

# Waits until a window just shown has the keyboard focus (at most 3 s).
settle() {
  local i
  for i in $(seq 1 30); do
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ] && break
    sleep 0.1
  done
  sleep 0.2
}

# A visible window matching the pattern other than `exclude` (a message box
# with the dialog's own title).
wait_other_window() {
  local pattern=$1 exclude=$2 i w
  for i in $(seq 1 100); do
    for w in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
      if [ "$w" != "$exclude" ]; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  import -window root "$ARTEFACTS/missing-other-window.png" 2>/dev/null || true
}

# Waits until one window is no longer visible.
window_closed() {
  local i
  for i in $(seq 1 100); do
    xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

window_gone() {
  local i
  for i in $(seq 1 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Outer geometry of a window: sets WX, WY, WW, WH.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^/G_/')"
  WX=$G_X WY=$G_Y WW=$G_WIDTH WH=$G_HEIGHT
}

# Clicks at client coordinates (x, y) of a window whose client area is
# cw x ch: Wine draws the frame itself, so the border is half the width
# difference and the caption takes the rest of the height difference.
click_client() {
  local wid=$1 cw=$2 ch=$3 x=$4 y=$5
  geometry "$wid"
  local bx=$(((WW - cw) / 2))
  local by=$((WH - ch - bx))
  xdotool mousemove --window "$wid" $((x + bx)) $((y + by)) click 1
  sleep 0.4
}

keys() {
  xdotool key --delay 60 "$@"
  sleep 0.4
}

type_text() {
  xdotool type --delay 60 "$1"
  sleep 0.3
}

# Characters outside the keyboard layout: xdotool maps each to a spare key
# first, and Wine must see the new mapping before the key comes.
type_slowly() {
  xdotool type --delay 200 "$1"
  sleep 0.3
}

focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
}

# Screenshot of one window, kept as a test artefact.
shot() {
  local wid=$1 name=$2
  geometry "$wid"
  import -window root "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "${WW}x${WH}+${WX}+${WY}" +repage "$ARTEFACTS/$name.png"
  echo "screenshot: $ARTEFACTS/$name.png"
}

# The pixel colour at screen position (x, y) of the last screenshot, as srgb(r,g,b).
pixel() {
  convert "$WORK/screen.png" -format "%[pixel:p{$1,$2}]" info:
}

# The settings file must hold exactly these 13 lines (UTF-8 with BOM, CR LF).
expect_settings() {
  local what=$1
  shift
  local expected="$WORK/expected.dat"
  printf '\xEF\xBB\xBF' >"$expected"
  printf '%s\r\n' "$@" >>"$expected"
  if [ ! -f "$WORK/app/k524.dat" ]; then
    fail "$what: no settings file"
  elif cmp -s "$expected" "$WORK/app/k524.dat"; then
    pass "$what"
  else
    fail "$what: settings file differs (expected / got):"
    diff <(tr -d '\r' <"$expected") <(tr -d '\r' <"$WORK/app/k524.dat") >&2 || true
  fi
}

expect_equal() {
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected '$2', got '$3'"; fi
}
