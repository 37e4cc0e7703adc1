#!/usr/bin/env bash
# Safe reading on a real X server: the steps reach the title of the window the window manager
# activates, the window left behind is emptied, and a chosen window gets its title back at
# "停止". The reader is driven from the keyboard as a user would.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
export HOME="$work/home"
mkdir -p "$HOME"

text=""
for _ in $(seq 20); do text+="甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉"; done
printf '%s' "$text" | iconv -f utf-8 -t gb18030 > "$work/novel.txt"
printf '[OPTION]\r\ntext2str=4\r\ntext3str=0.5\r\noption10=True\r\nSaveVisible=False\r\nTxtlocked=True\r\n' \
    > "$work/app/Options.ini"

open_foreign_window a "窗口A"
open_foreign_window b "plain B" --wm-name-only
open_foreign_window c "窗口C"
open_foreign_window d "窗口D"
start_program "$work/novel.txt"
reader=$(wait_for_window)

# A step: four characters of the novel.
is_step() { # window
    local t
    t=$(any_title "$1")
    [ ${#t} -eq 4 ] && [[ "$text" == *"$t"* ]] && echo yes || echo "'$t'"
}

# Alt+Q opens the panel with "开始" focused; Space presses it.
xdotool windowactivate --sync "$reader"
sleep 0.3
xdotool key --clearmodifiers alt+q
sleep 0.3
xdotool key space

# Focus window target: the steps follow the window the window manager activates.
xdotool windowactivate --sync "$a"
wait_until "steps in window A" yes is_step "$a"
xdotool windowactivate --sync "$b"
wait_until "steps in window B" yes is_step "$b"
wait_until "window A left empty" "" any_title "$a"

# A target window that closes while reading runs: the reader goes on, no X error ends it.
xdotool windowactivate --sync "$d"
wait_until "steps in window D" yes is_step "$d"
kill "$d_pid"
sleep 1.5
kill -0 "$app_pid" 2>/dev/null || fail "the reader ended when its target window closed"
xdotool windowactivate --sync "$b"
wait_until "steps in window B again" yes is_step "$b"

# Back to the reader; "停止" has the focus since the start.
xdotool windowactivate --sync "$reader"
sleep 0.2
xdotool key space
wait_until "the focus target emptied at stop" "" any_title "$b"

# Choose window C: Tab from "停止" to "焦点窗口标题栏", then to "指定窗口标题栏".
xdotool key Tab Tab space
dialog_of_reader() { # title: prints the id of the reader's visible window with that title
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [ "$(any_title "$w")" = "$1" ] && { echo "$w"; return 0; }
    done
    return 1
}
wait_until "the capture prompt" yes bash -c "$(declare -f any_title dialog_of_reader); app_pid=$app_pid; dialog_of_reader 提醒 >/dev/null && echo yes"
xdotool key Return
xdotool windowactivate --sync "$c"
# Five seconds later the window in front is taken and the reader says so.
sleep 5
wait_until "the capture notice" yes bash -c "$(declare -f any_title dialog_of_reader); app_pid=$app_pid; dialog_of_reader 提醒 >/dev/null && echo yes"
notice=$(dialog_of_reader 提醒)
xdotool windowactivate --sync "$notice"
xdotool key Return
sleep 0.3
# "开始" has the focus again; the chosen window receives the steps wherever the focus goes.
xdotool windowactivate --sync "$reader"
xdotool key space
xdotool windowactivate --sync "$b"
wait_until "steps in the chosen window C" yes is_step "$c"
[ "$(any_title "$b")" = "" ] || fail "window B got '$(any_title "$b")'"

xdotool windowactivate --sync "$reader"
sleep 0.2
xdotool key space
wait_until "the chosen window's own title back" "窗口C" any_title "$c"

close_as_user "$reader" || fail "exit status $?"
echo "e2e safe_reading: ok"
