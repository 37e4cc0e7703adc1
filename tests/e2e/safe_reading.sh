#!/usr/bin/env bash
# Safe reading under a real window manager (the third argument: openbox, xfwm4 or i3) with
# real programs' windows: an xterm whose shell retitles it, a GTK dialog (zenity) and a plain
# X window. Driven as a user drives it, with key presses and clicks through XTEST: the steps
# reach the window in front and never the reader's own, every window the text leaves shows
# its own title again, the bar pauses without taking the focus, the global keys step by hand
# and hide everything, and at exit the last target gets its title back.
source "$(dirname "$0")/lib.sh"

start_desktop "${3:-openbox}"
install_program

write_stepping_novel
# Step keys of our own: openbox and xfwm4 hold the default Ctrl+Alt+arrows for desktops.
printf '[hotkeys]\nnext=Ctrl+Alt+N\nprevious=Ctrl+Alt+B\n' > "$work/app/qingdengge.ini"

# An xterm whose shell sets the title each line the test writes into the fifo.
mkfifo "$work/retitle"
xterm -T "xterm-one" -e sh -c "exec 3<>'$work/retitle'; while read -r l <&3; do printf '\033]2;%s\007' \"\$l\"; done" \
    >/dev/null 2>&1 &
pids+=($!)
zenity --info --title="对话框Z" --text="zenity" >/dev/null 2>&1 &
pids+=($!)
open_foreign_window plain "plain window" --wm-name-only
xterm=$(xdotool search --sync --onlyvisible --name '^xterm-one$' | head -n1)
gtk=$(xdotool search --sync --onlyvisible --name '^对话框Z$' | head -n1)
start_program "$work/novel.txt"
reader=$(wait_for_window)

# What the window manager shows as the title; i3's own tree must say the same.
shown_title() {
    local t
    t=$(any_title "$1")
    if [ "$wm" = i3 ]; then
        local s
        s=$(i3_title "$1")
        [ "$s" = "$t" ] || { echo "i3 shows '$s', the window holds '$t'"; return; }
    fi
    echo "$t"
}
step_in() { # title: yes when it is four characters of the novel
    [ ${#1} -eq 4 ] && [[ "$text" == *"$1"* ]] && echo yes || echo "'$1'"
}
is_step() { step_in "$(any_title "$1")"; }     # the window's own property: cheap to poll
shows_step() { step_in "$(shown_title "$1")"; } # as the window manager shows it
# The four characters that follow a step in the novel.
next_step() { local rest="${text#*"$1"}"; echo "${rest:0:4}"; }
ours_with_steps() { # the reader's windows whose title is a step
    for w in $(xdotool search --pid "$app_pid" 2>/dev/null); do
        [ "$(is_step "$w")" = yes ] && echo "$w"
    done
}
active_is_foreign_step() {
    local a
    a=$(xdotool getactivewindow 2>/dev/null) || { echo "no active window"; return; }
    [ -z "$(xdotool search --pid "$app_pid" 2>/dev/null | grep -x "$a")" ] || { echo "ours"; return; }
    is_step "$a"
}
map_state() { xwininfo -id "$1" | sed -n 's/.*Map State: //p'; }

# The user works in the xterm, then opens the panel (Alt+Q, "开始" focused) and starts.
xdotool windowactivate --sync "$xterm"
xdotool windowactivate --sync "$reader"
sleep 0.3
xdotool key --clearmodifiers alt+q
sleep 0.3
xdotool key space
sleep 1 # two steps' time
[ -z "$(ours_with_steps)" ] || fail "a step reached the reader's own window"
# Where the window manager cannot minimise (i3), the reader stays in front until the user
# goes back to their window; its steps wait for that.
if [ "$(active_is_foreign_step)" = ours ]; then
    [ "$wm" = i3 ] || fail "the reader stayed in front"
    xdotool windowactivate --sync "$xterm"
fi
wait_until "the first steps in the user's window" yes active_is_foreign_step
[ -z "$(ours_with_steps)" ] || fail "a step reached the reader's own window"

# The bar: the reader's small visible window.
bar=""
for w in $(xdotool search --onlyvisible --pid "$app_pid"); do
    h=$(xwininfo -id "$w" | sed -n 's/.*Height: //p')
    [ "$h" -lt 100 ] && bar=$w
done
[ -n "$bar" ] || fail "no bar"

# The focus target follows the window manager's activation; the window left gets its title.
xdotool windowactivate --sync "$xterm"
wait_until "steps in the xterm" yes is_step "$xterm"
xdotool windowactivate --sync "$gtk"
wait_until "steps in the GTK window" yes shows_step "$gtk"
wait_until "the xterm's own title back" "xterm-one" shown_title "$xterm"

# A click on the bar pauses: the GTK window keeps the focus and its step.
eval "$(xdotool getwindowgeometry --shell "$bar")"
xdotool mousemove $((X + 6)) $((Y + HEIGHT / 2)) click 1
paused=$(any_title "$gtk")
sleep 1.5
[ "$(any_title "$gtk")" = "$paused" ] || fail "the reading went on after the pause click"
# The keyboard stays with the GTK window (i3 alone still marks the clicked bar as active).
[ "$(xdotool getwindowfocus)" = "$gtk" ] || fail "the bar took the keyboard focus"
[ "$wm" = i3 ] || [ "$(xdotool getactivewindow)" = "$gtk" ] || fail "the bar became active"
# Step by hand while paused, forward and back.
xdotool key --clearmodifiers ctrl+alt+n
wait_until "the next step by hand" "$(next_step "$paused")" any_title "$gtk"
xdotool key --clearmodifiers ctrl+alt+b
wait_until "the step before by hand" "$paused" any_title "$gtk"
xdotool mousemove $((X + 6)) $((Y + HEIGHT / 2)) click 1
wait_until "the reading goes on after a second click" yes \
    bash -c "[ \"\$(xprop -id $gtk _NET_WM_NAME)\" != '_NET_WM_NAME(UTF8_STRING) = \"$paused\"' ] && echo yes"

# The xterm's shell retitles it while it is the target: the step comes back at once, and the
# title it set itself is the one it gets back.
xdotool windowactivate --sync "$xterm"
wait_until "steps in the xterm again" yes is_step "$xterm"
echo "renamed by its shell" > "$work/retitle"
sleep 0.2
wait_until "the step written again over the shell's title" yes is_step "$xterm"
xdotool windowactivate --sync "$gtk"
wait_until "the title the shell set, back" "renamed by its shell" shown_title "$xterm"

# The boss key hides every trace, then brings back what was shown, the bar where it was, as
# often as it is pressed.
bar_place() { xwininfo -id "$bar" | awk '/Absolute upper-left [XY]|Width|Height/ { printf "%s ", $NF }'; }
wait_until "steps in the GTK window again" yes is_step "$gtk"
place=$(bar_place)
for round in 1 2; do
    xdotool key --clearmodifiers ctrl+alt+z
    wait_until "the GTK window's own title at the boss key" "对话框Z" shown_title "$gtk"
    wait_until "the bar hidden at the boss key" IsUnMapped map_state "$bar"
    sleep 1
    [ "$(shown_title "$gtk")" = "对话框Z" ] || fail "a step came while hidden"
    xdotool key --clearmodifiers ctrl+alt+z
    wait_until "the bar back at the boss key" IsViewable map_state "$bar"
    wait_until "the step back at the boss key" yes shows_step "$gtk"
    wait_until "the bar back where it was (round $round)" "$place" bar_place
done

# A target that closes while reading runs: the reader goes on, no X error ends it.
xdotool windowactivate --sync "$plain"
wait_until "steps in the plain window" yes is_step "$plain"
kill "$plain_pid"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the reader ended when its target window closed"
xdotool windowactivate --sync "$gtk"
wait_until "steps in the GTK window after the close" yes is_step "$gtk"

# Exit while reading: the last target gets its title back.
close_as_user "$reader" || fail "exit status $?"
[ "$(shown_title "$gtk")" = "对话框Z" ] || fail "the GTK window kept '$(shown_title "$gtk")' after exit"
[ "$(shown_title "$xterm")" = "renamed by its shell" ] || fail "the xterm shows '$(shown_title "$xterm")'"
echo "e2e safe_reading ($wm): ok"
