#!/usr/bin/env bash
# The window as a desktop shows it, started from the build folder on a
# window system of its own:
#   window_smoke.sh MODE BUILD_DIR SHOT_CHECK
# MODE is one of
#   x11             a bare X server (no window manager, no compositor), at 1×,
#                   150 % and 200 %
#   x11-compositor  the same with a compositor (xcompmgr), at 150 %
#   wayland         weston's headless compositor, at 1× and at 200 %
#   wayland-input   weston on an X server, driven through its pointer
# Each start checks with SHOT_CHECK (window_shot_check) that the window came
# up, that its corners show the screen behind and that no key-colour pixel
# shows; the X servers also check the window's size, and a click on the
# exit button, the quit question and OK end the program, which then keeps
# its settings (the new place on X11, the kept one on Wayland). Exit 77 when
# a tool is missing.
set -euo pipefail
mode=$1
build=$(realpath "$2")
check=$(realpath "$3")

for tool in Xvfb xdotool xwininfo import weston weston-screenshooter xcompmgr; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL ($mode): $*"; exit 1; }

# ---- the program: a copy of the build folder's, with settings of its own ---
program=$work/app
mkdir -p "$program"
cp "$build/src/app/Frameloom" "$build/src/app/frameloom-movie.so" "$build/src/app/"*.MSG "$program/"
write_settings() {
  printf '[MainForm]\r\nTop=40\r\nLeft=40\r\nCaption=Frameloom\r\n' > "$program/Frameloom.INI"
}
setting() {   # the value of a [MainForm] key in the settings the program wrote
  tr -d '\r' < "$program/Frameloom.INI" | awk -F= -v key="$1" '/^\[/{s=$0} s=="[MainForm]" && $1==key {print $2}'
}
app_pid=
start_program() {   # SCALE [VARIABLE=VALUE...], on the platform of QT_QPA_PLATFORM
  local scale=$1; shift
  write_settings
  env QT_SCALE_FACTOR="$scale" "$@" "$program/Frameloom" --lang en > "$work/program.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
}
stop_program() {
  kill "$app_pid" 2> /dev/null || true
  wait "$app_pid" 2> /dev/null || true
}
wait_for_exit() {   # the program ends within ten seconds, successfully
  local status=0
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2> /dev/null && fail "the program did not end after OK"
  wait "$app_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# ---- window systems ------------------------------------------------------------
start_x() {   # WIDTHxHEIGHT
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1}x24" 3> "$work/display" 2> "$work/xvfb.log" &
  pids+=("$!")
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "no X server"
  export DISPLAY=:$(cat "$work/display")
  export QT_QPA_PLATFORM=xcb
}
weston_config() {
  printf '[shell]\npanel-position=none\nbackground-color=0xff336699\n' > "$work/weston.ini"
}
weston_pid=
start_weston() {   # BACKEND SOCKET [options]
  local backend=$1 socket=$2; shift 2
  weston --backend="$backend" --use-pixman --socket="$socket" --idle-time=0 --debug \
    --config="$work/weston.ini" "$@" > "$work/weston-$socket.log" 2>&1 &
  weston_pid=$!
  pids+=("$weston_pid")
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start"
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
}

shot_x() { import -window root "$1"; }
shot_wayland() {
  local dir=$work/shots
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && timeout 10 weston-screenshooter > /dev/null 2>&1) || true
  mv "$dir"/*.png "$1" 2> /dev/null || return 1
}

# Takes screenshots until the window shows in one (twenty seconds at most),
# kept as window.png; the checker's report is left in $report.
report=
wait_for_window() {   # SHOT_FUNCTION SCALE
  local shoot=$1 scale=$2 status
  for _ in $(seq 40); do
    if "$shoot" "$work/window.png"; then
      status=0
      report=$("$check" --scale "$scale" "$work/window.png" "$work/window.png") || status=$?
      [ "$status" -ne 3 ] && return 0
    fi
    kill -0 "$app_pid" 2> /dev/null || { cat "$work/program.log"; fail "the program ended"; }
    sleep 0.5
  done
  fail "the window did not show at $scale: ${report:-no screenshot}"
}

# Once the window is gone, the screen behind it is shot (a compositor paints
# its background only once something changes), and window.png is checked
# against it: no key colour, and the desktop through the corners.
check_window_against_desktop() {   # SHOT_FUNCTION SCALE
  local shoot=$1 scale=$2 status
  for _ in $(seq 40); do
    if "$shoot" "$work/desktop.png"; then
      status=0
      "$check" --scale "$scale" "$work/desktop.png" "$work/desktop.png" > /dev/null || status=$?
      [ "$status" -eq 3 ] && break
    fi
    sleep 0.25
  done
  [ "${status:-0}" -eq 3 ] || fail "the window did not go away"
  report=$("$check" --scale "$scale" "$work/desktop.png" "$work/window.png") || fail "at $scale: $report"
  echo "$mode at $scale: $report"
}
window_place() {   # "X Y" of the window in the last screenshot
  echo "$report" | sed -n 's/^window at \([0-9]*\),\([0-9]*\),.*/\1 \2/p'
}
x_window() { xdotool search --onlyvisible --name '^Frameloom$' | head -1; }
x_window_size() { xwininfo -id "$(x_window)" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
x_window_place() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }

# A press on the top band at (300, 15) of the window, dragged in two steps
# by 60,30: the window follows by as much.
drag_by_band() {   # WINDOW_X WINDOW_Y, in screen pixels
  xdotool mousemove $(($1 + 300)) $(($2 + 15)) mousedown 1 sleep 0.2 \
    mousemove $(($1 + 330)) $(($2 + 30)) sleep 0.2 mousemove $(($1 + 360)) $(($2 + 45)) sleep 0.2 mouseup 1
}

# Exit button, then OK to the question: the program ends and keeps its place.
# The button's middle is at (473, 60) of the window.
quit_by_exit_button() {   # WINDOW_X WINDOW_Y, the pointer in screen pixels
  xdotool mousemove $(($1 + 473)) $(($2 + 60)) sleep 0.2 click 1
  sleep 1
}

# ---- the modes -------------------------------------------------------------------
case "$mode" in
x11)
  start_x 1800x1400
  start_program 1
  wait_for_window shot_x 1
  [ "$(x_window_size)" = 800x622 ] || fail "window of $(x_window_size)"
  read -r x y <<< "$(window_place)"
  main_window=$(x_window)
  # Dragged by its top band (no window manager: the window follows itself).
  drag_by_band "$x" "$y"
  sleep 0.5
  quit_by_exit_button $((x + 60)) $((y + 30))
  question=$(xdotool search --onlyvisible --class Frameloom | grep -vx "$main_window" | head -1 || true)
  [ -n "$question" ] || fail "no quit question after the exit button"
  xdotool windowfocus --sync "$question" key Return
  wait_for_exit
  check_window_against_desktop shot_x 1
  [ "$(setting Left)" = 100 ] && [ "$(setting Top)" = 70 ] ||
    fail "the settings keep $(setting Left),$(setting Top), not the dragged place 100,70"
  for scale in 1.5 2; do
    start_program $scale
    wait_for_window shot_x $scale
    size=$(x_window_size)
    [ "$scale $size" = "1.5 1200x933" ] || [ "$scale $size" = "2 1600x1244" ] || fail "window of $size at $scale"
    stop_program
    check_window_against_desktop shot_x $scale
  done
  ;;
x11-compositor)
  start_x 1600x1200
  xcompmgr > "$work/xcompmgr.log" 2>&1 &
  pids+=("$!")
  sleep 0.3
  start_program 1.5
  wait_for_window shot_x 1.5
  [ "$(x_window_size)" = 1200x933 ] || fail "window of $(x_window_size) at 150 %"
  # The see-through corner takes no mouse: pressing there and dragging
  # leaves the window where it is; the band moves it.
  read -r x y <<< "$(window_place)"
  xdotool mousemove $((x + 1)) $((y + 1)) mousedown 1 sleep 0.2 mousemove $((x + 80)) $((y + 80)) sleep 0.2 mouseup 1
  sleep 0.3
  [ "$(x_window_place "$(x_window)")" = "$x $y" ] ||
    fail "a press on the corner moved the window to $(x_window_place "$(x_window)")"
  drag_by_band "$x" "$y"
  sleep 0.3
  [ "$(x_window_place "$(x_window)")" = "$((x + 60)) $((y + 30))" ] ||
    fail "the band moved the window to $(x_window_place "$(x_window)"), not by 60,30"
  stop_program
  check_window_against_desktop shot_x 1.5
  ;;
wayland)
  weston_config
  for scale in 1 2; do
    start_weston headless-backend.so "smoke-$scale" --width=1280 --height=1024 --scale=$scale
    start_program 1 WAYLAND_DEBUG=client
    wait_for_window shot_wayland "$scale"
    grep -q 'set_app_id("org.example.frameloom.Frameloom")' "$work/program.log" ||
      fail "the window does not name its app id"
    stop_program
    check_window_against_desktop shot_wayland "$scale"
    kill "$weston_pid"
    wait "$weston_pid" 2> /dev/null || true
  done
  ;;
wayland-input)
  start_x 1280x1024
  weston_config
  start_weston x11-backend.so smoke-input --width=1280 --height=1024
  start_program 1
  wait_for_window shot_x 1
  read -r x y <<< "$(window_place)"
  # Weston follows the X pointer's moves, not its place: the top-left
  # corner brings both to (0, 0) first.
  xdotool mousemove 0 0 sleep 0.2
  quit_by_exit_button "$x" "$y"
  xdotool key Return   # the question has the keyboard
  wait_for_exit
  check_window_against_desktop shot_x 1
  [ "$(setting Left)" = 40 ] && [ "$(setting Top)" = 40 ] ||
    fail "the settings keep $(setting Left),$(setting Top) instead of the place kept before, 40,40"
  ;;
*)
  echo "usage: window_smoke.sh x11|x11-compositor|wayland|wayland-input BUILD_DIR SHOT_CHECK" >&2
  exit 2
  ;;
esac
echo "PASS ($mode)"
