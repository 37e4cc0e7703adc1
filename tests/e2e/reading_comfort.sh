#!/usr/bin/env bash
# Reading keys on the real binary: Ctrl+PgDn moves to the next chapter heading, Ctrl+D marks
# the place in qingdengge.ini, F11 makes the window full screen and back, and the history
# at exit holds the chapter's place.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
novel="$work/青灯记.txt"
for title in 第一章　青灯 第二章　夜雨 第三章　归来; do
    printf '%s\r\n' "$title"
    for i in $(seq 80); do printf '　　山路弯弯，雨一直下，第%s段。\r\n' "$i"; done
done | iconv -f UTF-8 -t GB18030 >"$novel"
second=$(python3 -c 'import sys; print(open(sys.argv[1], encoding="gb18030", newline="").read().index("第二章"))' "$novel")

start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+Next
xdotool key --clearmodifiers ctrl+d
ini="$work/app/qingdengge.ini"
marked() { grep -q "=${second}\\\\t" "$ini" 2>/dev/null; }
for _ in $(seq 50); do marked && break; sleep 0.1; done
marked || fail "no bookmark at $second in: $(cat "$ini" 2>/dev/null)"

fullscreen() { xprop -id "$wid" _NET_WM_STATE | grep -c _NET_WM_STATE_FULLSCREEN || true; }
xdotool key --clearmodifiers F11
wait_until "full screen after F11" 1 fullscreen
xdotool key --clearmodifiers F11
wait_until "full screen after the second F11" 0 fullscreen

close_as_user "$wid" || fail "exit status $?"
caret=$(dd if="$work/app/Lishi.ly" bs=1 skip=315 count=15 2>/dev/null | tr -d ' ')
[ "$caret" = "$second" ] || fail "history caret '$caret', the second chapter starts at $second"
echo "e2e reading_comfort: ok"
