#!/usr/bin/env bash
# 全部替换 (Alt+A) in a Big5 novel shown simplified, editing on: the view refuses the edit, and
# the box that says why opens above the replace dialog (which stays on top), where the user
# sees it and Enter answers it; the file keeps every byte. The window manager is the third
# argument (openbox by default).
source "$(dirname "$0")/lib.sh"

start_desktop "${3:-openbox}"
install_program
printf '[OPTION]\r\nSaveVisible=True\r\n' > "$work/app/Options.ini"

text=$'第一章 開始\r\n'
for _ in $(seq 20); do text+=$'他們說，這個軟體很好用。ABC\r\n'; done
printf '%s' "$text" | iconv -f utf-8 -t BIG5 > "$work/novel.txt"
cp "$work/novel.txt" "$work/original.txt"

second_line() { # of the whole text, copied as a user does
    xdotool windowactivate --sync "$reader"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null | sed -n 2p
}
# Bottom to top, as the window manager stacks them.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr ',' '\n' | tr -d ' ' |
        grep -n . | sed 's/:/ /'
}
place_of() { # window id (decimal): its place from the bottom
    stacking | awk -v id="$(printf '0x%x' "$1")" '$2 == id { print $1 }'
}

start_program "$work/novel.txt"
reader=$(wait_for_window)
xdotool windowactivate --sync "$reader"
sleep 0.3
for key in alt+o j s; do # 格式 → 繁简转换 → 转为简体
    xdotool key --clearmodifiers "$key"
    sleep 0.3
done
wait_until "the text shown simplified" '他们说，这个软体很好用。ABC' second_line

xdotool key --clearmodifiers ctrl+Home ctrl+h
wait_for_question "替 换"
replace=$question
xdotool windowactivate --sync "$replace"
xdotool key --clearmodifiers ctrl+a
xdotool type ABC
xdotool key --clearmodifiers alt+p
xdotool type QQ
xdotool key --clearmodifiers alt+a
wait_for_question "提醒"
box=$question
sleep 0.5 # the window manager stacks the box as it maps it
box_place=$(place_of "$box")
replace_place=$(place_of "$replace")
[ -n "$box_place" ] && [ -n "$replace_place" ] ||
    fail "the box ($box_place) or the replace dialog ($replace_place) is not stacked: $(stacking)"
[ "$box_place" -gt "$replace_place" ] ||
    fail "the refusal is stacked at $box_place, under the replace dialog at $replace_place"

xdotool key Return # where the keys are: the box
box_shown() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^提醒$' >/dev/null 2>&1; }
for _ in $(seq 50); do
    box_shown || break
    sleep 0.1
done
box_shown && fail "Enter did not answer the box"
xdotool key --clearmodifiers Escape
wait_until "the text unchanged" '他们说，这个软体很好用。ABC' second_line
close_as_user "$reader" || fail "exit status $?"
cmp "$work/novel.txt" "$work/original.txt" || fail "the file changed"
echo "e2e replace in a shown text ($wm): ok"
