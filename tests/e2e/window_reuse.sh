#!/usr/bin/env bash
# X gives a closed window's id to the next new window at once. A window chosen for the steps
# (指定窗口标题栏) that closes before the reading starts is never taken for the newcomer under
# its id: 开始 says the window has gone and the new window keeps its title. On the way, the
# boss key hides the open question "请打开欲指定的窗口…" and brings it back unanswered.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
# Common words, so that the encoding is found surely and no status line moves the panel.
printf '他说我们的时候到了，这是一个很好的开始。' | iconv -f utf-8 -t gb18030 > "$work/novel.txt"
printf '[OPTION]\r\ntext2str=4\r\ntext3str=0.5\r\noption10=True\r\nSaveVisible=False\r\nTxtlocked=True\r\n' \
    > "$work/app/Options.ini"
map_state() { xwininfo -id "$1" | sed -n 's/.*Map State: //p'; }
open_xterm() { # title; sets xterm and xterm_pid
    xterm -T "$1" -e sleep 600 >/dev/null 2>&1 &
    xterm_pid=$!
    pids+=("$xterm_pid")
    xterm=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)
}
question() { xdotool search --onlyvisible --name '^提醒$' 2>/dev/null | head -n1 || true; }

open_xterm "the chosen one"
chosen=$xterm
chosen_pid=$xterm_pid
start_program "$work/novel.txt"
reader=$(wait_for_window)
xdotool windowactivate --sync "$reader"
sleep 0.3
xdotool key --clearmodifiers alt+q
sleep 0.5
# "指定窗口标题栏", by its place in the panel, which sits in the middle of the window (its
# height without a note: the default global keys are free on openbox).
geometry=$(xwininfo -id "$reader")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
w=$(sed -n 's/.*Width: *//p' <<<"$geometry")
h=$(sed -n 's/.*Height: *//p' <<<"$geometry")
xdotool mousemove $((x + w / 2 + 12)) $((y + h / 2 + 48)) click 1
wait_until "the question" yes sh -c "xdotool search --onlyvisible --name '^提醒\$' >/dev/null && echo yes"
ask=$(question)

# The boss key hides the open question with the reader and brings it back, unanswered.
xdotool key --clearmodifiers ctrl+alt+z
wait_until "the question hidden by the boss key" IsUnMapped map_state "$ask"
[ "$(map_state "$reader")" = IsUnMapped ] || fail "the reader stayed at the boss key"
xdotool key --clearmodifiers ctrl+alt+z
wait_until "the question back" IsViewable map_state "$ask"
xdotool windowactivate --sync "$ask"
xdotool key Return # OK: now bring the window to choose in front within five seconds
wait_until "the reader out of the way" IsUnMapped sh -c "xwininfo -id $reader | sed -n 's/.*Map State: //p'"
xdotool windowactivate --sync "$chosen"
for _ in $(seq 80); do
    ask=$(question)
    [ -n "$ask" ] && break
    sleep 0.1
done
[ -n "$ask" ] || fail "no word that the window was chosen"
xdotool windowactivate --sync "$ask"
xdotool key Return

# The chosen window closes before the start; a new one gets its id.
for _ in 1 2 3; do
    kill "$chosen_pid"
    sleep 0.5
    open_xterm "a newcomer"
    [ "$xterm" = "$chosen" ] && break
    chosen_pid=$xterm_pid
done
[ "$xterm" = "$chosen" ] || fail "the server gave the new xterm another id ($xterm, not $chosen)"

xdotool windowactivate --sync "$reader"
sleep 0.3
xdotool key space # "开始" has the focus after a window is chosen
wait_until "word that the chosen window has gone" yes sh -c "xdotool search --onlyvisible --name '^提醒\$' >/dev/null && echo yes"
sleep 1.5
[ "$(any_title "$xterm")" = "a newcomer" ] || fail "the new window under the old id got '$(any_title "$xterm")'"
xdotool windowactivate --sync "$(question)"
xdotool key Return
close_as_user "$reader" || fail "exit status $?"
[ "$(any_title "$xterm")" = "a newcomer" ] || fail "the new window got '$(any_title "$xterm")' at exit"
echo "e2e window_reuse: ok"
