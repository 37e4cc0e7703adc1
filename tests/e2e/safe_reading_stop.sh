#!/usr/bin/env bash
# Safe reading with a notification area (trayer) under a window manager (the third argument):
# the reader hides into the tray at "开始", comes back from its icon, and a click on the
# panel's "停止" gives the window in front its own title back; no step follows the stop.
source "$(dirname "$0")/lib.sh"

start_desktop "${3:-i3}"
start_tray
install_program

write_stepping_novel

open_foreign_window plain "plain window" --wm-name-only
start_program "$work/novel.txt"
reader=$(wait_for_window)
map_state() { xwininfo -id "$reader" | sed -n 's/.*Map State: //p'; }
is_step() { local t; t=$(any_title "$1"); [ ${#t} -eq 4 ] && [[ "$text" == *"$t"* ]] && echo yes || echo "'$t'"; }

# Where the panel's "停止" is on screen: the panel sits in the middle of the window, below
# the menu bar, and the button at its right (its place in the panel is fixed).
stop_button() {
    eval "$(xdotool getwindowgeometry --shell "$reader")"
    echo "$((X + WIDTH / 2 + 92)) $((Y + HEIGHT / 2 - 18))"
}

# The panel (Alt+Q) with "开始" focused: Space starts, the reader hides in the tray.
xdotool windowactivate --sync "$reader"
sleep 0.3
xdotool key --clearmodifiers alt+q
sleep 0.3
xdotool key space
wait_until "the reader hidden in the tray at the start" IsUnMapped map_state
xdotool windowactivate --sync "$plain"
wait_until "steps in the window in front" yes is_step "$plain"

# Back from the icon, then a click on "停止".
press_tray_icon 1
wait_until "the reader back from the tray" IsViewable map_state
sleep 0.5
# shellcheck disable=SC2046 # two numbers
xdotool mousemove $(stop_button) click 1
wait_until "the caption after the stop" "安全阅读结束" window_title "$reader"
wait_until "the window's own title back after the stop" "plain window" any_title "$plain"
sleep 2 # four intervals: no step may follow
[ "$(any_title "$plain")" = "plain window" ] || fail "a step came after the stop: '$(any_title "$plain")'"
close_as_user "$reader" || fail "exit status $?"
echo "e2e safe_reading_stop ($wm): ok"
