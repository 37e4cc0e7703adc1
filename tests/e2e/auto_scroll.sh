#!/usr/bin/env bash
# Auto-scroll on the real binary: Ctrl+Shift+A sets the page moving, the place the history
# keeps moves with it, and a click on the text stops it where it is.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
novel="$work/长篇.txt"
python3 - "$novel" <<'PY'
import sys
lines = ["　　窗外的雨下了一夜，他一直没有睡着，第%d段。" % i for i in range(3000)]
open(sys.argv[1], "w", encoding="gb18030", newline="").write("\r\n".join(lines) + "\r\n")
PY
printf '[autoscroll]\npixelsPerSecond=300\n' > "$work/app/qingdengge.ini"
# The place the history keeps for the novel, as the reader writes it while the user reads.
kept() { dd if="$work/app/Lishi.ly" bs=1 skip=315 count=15 2>/dev/null | tr -d ' '; }

start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --clearmodifiers ctrl+shift+a
sleep 3 # 300 pixels a second: several pages
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
# Written a few seconds after the page settles.
wait_until "the place kept where the page stopped" yes \
    bash -c "p=\$(dd if='$work/app/Lishi.ly' bs=1 skip=315 count=15 2>/dev/null | tr -d ' '); [ -n \"\$p\" ] && [ \"\$p\" -gt 300 ] && echo yes"
stopped=$(kept)
sleep 2
[ "$(kept)" = "$stopped" ] || fail "the page went on after the click: $stopped, then $(kept)"
close_as_user "$wid" || fail "exit status $?"
echo "e2e auto_scroll: ok"
