#!/usr/bin/env bash
# The reader on a scaled screen (QT_SCALE_FACTOR=2 on Xvfb's 1280x800, 640x400 to Qt): 目录
# opened with Ctrl+T stays within the screen, its 跳转 button and last rows on it.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
novel="$work/scaled.txt"
python3 - "$novel" <<'PY'
import sys
text = "".join("第%d章 灯下\r\n　　夜读一卷书。\r\n" % i for i in range(1, 80))
open(sys.argv[1], "w", encoding="gb18030", newline="").write(text)
PY
export QT_SCALE_FACTOR=2
start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --clearmodifiers ctrl+t
wait_for_question "目录"
eval "$(xdotool getwindowgeometry --shell "$question")"
read -r _ screen_height < <(xdotool getdisplaygeometry)
[ $((Y + HEIGHT)) -le "$screen_height" ] ||
    fail "目录 runs off the screen: from $Y, $HEIGHT high, on a screen $screen_height high"
xdotool key --clearmodifiers Escape
close_as_user "$wid" || fail "exit status $?"
echo "e2e scaled_screen: ok"
