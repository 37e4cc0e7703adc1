#!/usr/bin/env bash
# Safe reading on a desktop without a notification area, under the window manager the third
# argument names (openbox, awesome, herbstluftwm, kwin_x11, i3): the boss key gives every
# window back the state it had, the reader never shows itself during reading unasked, the
# text bar stays on screen while the reader is minimised, and a click on the bar leaves the
# keyboard where it was.
source "$(dirname "$0")/lib.sh"

start_desktop "${3:-openbox}"
install_program
write_stepping_novel option10=False option12=True
xterm -T "the work" -e sleep 600 >/dev/null 2>&1 &
pids+=($!)
xterm=$(xdotool search --sync --onlyvisible --name '^the work$' | head -n1)
start_program "$work/novel.txt"
reader=$(wait_for_window)

map_state() { xwininfo -id "$1" | sed -n 's/.*Map State: //p'; }
# What the window manager says of a window: Normal, Iconic or Withdrawn (none).
wm_state() {
    local s
    s=$(xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p')
    echo "${s:-Withdrawn}"
}
shown() { echo "$(map_state "$1") $(wm_state "$1")"; }
boss() { xdotool key --clearmodifiers ctrl+alt+z; }

# A reader on screen comes back on screen.
xdotool windowactivate --sync "$reader"
boss
wait_until "the reader hidden by the boss key" "IsUnMapped Withdrawn" shown "$reader"
boss
wait_until "the reader back on screen" "IsViewable Normal" shown "$reader"

# Text-bar reading: the reader goes out of sight (minimised, there being no notification
# area), the bar stays on screen, on KWin too.
sleep 0.3
xdotool key --clearmodifiers alt+q
sleep 0.3
xdotool key space
bar=""
for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [ "$w" != "$reader" ] && [ "$(map_state "$w")" = IsViewable ] && bar=$w
    done
    [ -n "$bar" ] && break
    sleep 0.1
done
[ -n "$bar" ] || fail "no text bar"
# Minimised, or on i3 in its scratchpad (mapped in a frame that is not).
in_sight() { [ "$(map_state "$reader")" = IsViewable ] && echo yes || echo no; }
wait_until "the reader out of sight during reading" no in_sight
sleep 1
[ "$(map_state "$bar")" = IsViewable ] || fail "the bar went with the reader: $(shown "$bar")"
xprop -id "$bar" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && fail "the bar is marked hidden"
xprop -id "$bar" WM_TRANSIENT_FOR | grep -q 'window id' && fail "the bar belongs to a window"
reader_state=$(shown "$reader")

# The boss key twice: the bar back, the reader exactly as it was, never on screen.
boss
wait_until "the bar hidden by the boss key" IsUnMapped map_state "$bar"
boss
wait_until "the bar back" IsViewable map_state "$bar"
sleep 1
[ "$(shown "$reader")" = "$reader_state" ] ||
    fail "the reader came back as '$(shown "$reader")', it was '$reader_state'"

# A click on the bar pauses the reading and leaves the keyboard with the window in front.
xdotool windowactivate --sync "$xterm"
eval "$(xdotool getwindowgeometry --shell "$bar")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.5
[ "$(xdotool getwindowfocus)" = "$xterm" ] || fail "the bar took the keyboard: $(xdotool getwindowfocus)"
# i3 and herbstluftwm mark a clicked window active even when it takes no keys: the keys
# stay, and the reader never takes its own bar for a target.
case "$wm" in
i3 | herbstluftwm) ;;
*) [ "$(xdotool getactivewindow)" = "$xterm" ] || fail "the bar became the active window" ;;
esac
[ "$(in_sight)" = no ] || fail "the reader showed itself during reading"

terminate_program
echo "e2e desktops ($wm): ok"
