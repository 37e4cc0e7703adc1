#!/usr/bin/env bash
# With a notification area (trayer): the reader stays off the taskbar, Shift hides it, a right
# click on its icon does nothing and a left click brings it back; its dialogs give it the keys
# back when they close.
source "$(dirname "$0")/lib.sh"

start_desktop
start_tray
install_program
printf 'text' > "$work/a.txt"
start_program "$work/a.txt"
reader=$(wait_for_window)

xprop -id "$reader" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the reader is on the taskbar"

map_state() { xwininfo -id "$reader" | sed -n 's/.*Map State: //p'; }

xdotool windowactivate --sync "$reader"
xdotool key shift
wait_until "Shift hides the reader" IsUnMapped map_state
press_tray_icon 3
sleep 0.5
[ "$(map_state)" = IsUnMapped ] || fail "a right click brought the reader back"
press_tray_icon 1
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
press_tray_icon 1
wait_until "the icon restores the reader after the boss key" IsViewable map_state

# Off the taskbar, the reader is passed over when the window manager picks the next window
# to focus: when a dialog opened from it closes, the keys must come back to it and not go to
# the terminal behind it.
xterm -T other -e sleep 300 >/dev/null 2>&1 &
pids+=($!)
xdotool search --sync --onlyvisible --name '^other$' >/dev/null
for keys in ctrl+t ctrl+f "alt+t o"; do
    xdotool windowactivate --sync "$reader"
    # shellcheck disable=SC2086 # "alt+t o" is two key presses
    xdotool key --delay 100 $keys
    wait_until "a dialog in front after $keys" 1 \
        sh -c '[ "$(xdotool getactivewindow)" != "$0" ] && echo 1' "$reader"
    xdotool key Escape
    wait_until "the keys back in the reader after $keys and Escape" "$reader" xdotool getactivewindow
done

# The notification area goes away while the reader hides in it: X says so at once (the
# reader asks no one now and then), and the reader comes back within reach, on the taskbar.
xdotool windowactivate --sync "$reader"
xdotool key shift
wait_until "Shift hides the reader before the area goes" IsUnMapped map_state
kill "$tray_pid"
wait_until "the reader back within reach (minimised) when the area went" Iconic \
    sh -c 'xprop -id "$0" WM_STATE | sed -n "s/.*window state: //p"' "$reader"

close_as_user "$reader" || fail "exit status $?"
echo "e2e tray: ok"
