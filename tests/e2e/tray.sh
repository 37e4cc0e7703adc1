#!/usr/bin/env bash
# With a notification area (trayer): the reader stays off the taskbar, Shift hides it, a right
# click on its icon does nothing and a left click brings it back.
source "$(dirname "$0")/lib.sh"

start_desktop
trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 >"$work/trayer.log" 2>&1 &
pids+=($!)
# The reader decides at start whether it leaves the taskbar: the notification area must be
# up first.
"$x11_window_binary" --wait-for-owner _NET_SYSTEM_TRAY_S0 ||
    fail "the notification area did not start: $(cat "$work/trayer.log")"
install_program
printf 'text' > "$work/a.txt"
start_program "$work/a.txt"
reader=$(wait_for_window)

xprop -id "$reader" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the reader is on the taskbar"

map_state() { xwininfo -id "$reader" | sed -n 's/.*Map State: //p'; }
# The icon: the reader's 22x22 window inside the tray; prints its centre.
icon_centre() {
    local tree
    tree=$(xwininfo -root -tree)
    awk '/"qingdengge": \("qingdengge"/ && $0 !~ /青灯阁/ && !done {
        geometry = $(NF-1); split($NF, pos, "+"); split(geometry, size, "[x+]");
        print pos[2] + int(size[1] / 2), pos[3] + int(size[2] / 2); done = 1 }' <<<"$tree"
}
centre=""
for _ in $(seq 50); do
    centre=$(icon_centre)
    [ -n "$centre" ] && break
    sleep 0.1
done
[ -n "$centre" ] || fail "no icon in the notification area"

press() { # button
    xdotool mousemove $centre
    sleep 0.2
    xdotool mousedown "$1"
    sleep 0.1
    xdotool mouseup "$1"
}

xdotool windowactivate --sync "$reader"
xdotool key shift
wait_until "Shift hides the reader" IsUnMapped map_state
press 3
sleep 0.5
[ "$(map_state)" = IsUnMapped ] || fail "a right click brought the reader back"
press 1
wait_until "a left click restores the reader" IsViewable map_state

# The boss key hides the icon with the reader; pressed again, the icon is back in the tray
# and still answers a click.
xdotool windowactivate --sync "$reader"
xdotool key --clearmodifiers ctrl+alt+z
wait_until "the boss key hides the reader" IsUnMapped map_state
xdotool key --clearmodifiers ctrl+alt+z
wait_until "the boss key brings the reader back" IsViewable map_state
xdotool windowactivate --sync "$reader"
xdotool key shift
wait_until "Shift hides the reader after the boss key" IsUnMapped map_state
for _ in $(seq 50); do
    centre=$(icon_centre)
    [ -n "$centre" ] && break
    sleep 0.1
done
press 1
wait_until "the icon restores the reader after the boss key" IsViewable map_state

close_as_user "$reader" || fail "exit status $?"
echo "e2e tray: ok"
