#!/usr/bin/env bash
# Reading a 1.3 MB novel on the real binary: Page Down after the wheel goes on from the page
# the wheel showed, and find (Ctrl+F, a word, Enter) reaches a word near the end. The place
# the history keeps tells where the page stood.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
novel="$work/长篇.txt"
python3 - "$novel" <<'PY'
import sys
lines = []
for chapter in range(1, 1000):
    lines.append("第%d章　夜雨" % chapter)
    lines += ["　　窗外的雨下了一夜，他一直没有睡着，想着明天要走的路，第%d段。" % i for i in range(20)]
lines.insert(len(lines) * 98 // 100, "　　灯下只有一行字：QDGMARK。")
open(sys.argv[1], "w", encoding="gb18030", newline="").write("\r\n".join(lines) + "\r\n")
PY
size=$(stat -c %s "$novel")
[ "$size" -gt 1200000 ] || fail "the novel is only $size bytes"
mark=$(python3 -c 'import sys; print(open(sys.argv[1], encoding="gb18030", newline="").read().index("QDGMARK"))' "$novel")

# The place the history keeps for the novel, as the reader writes it while the user reads.
kept() { dd if="$work/app/Lishi.ly" bs=1 skip=315 count=15 2>/dev/null | tr -d ' '; }

start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
xdotool click --repeat 15 --delay 30 5 # the wheel, down
sleep 4 # the place is written a few seconds after it settles
wheeled=$(kept)
[ -n "$wheeled" ] && [ "$wheeled" -gt 0 ] || fail "no place kept after the wheel: '$wheeled'"
xdotool key --clearmodifiers Next
sleep 4
paged=$(kept)
[ "$paged" -gt "$wheeled" ] || fail "Page Down after the wheel went to $paged, the wheel had shown $wheeled"

xdotool key --clearmodifiers ctrl+f
sleep 1
xdotool type --delay 20 QDGMARK
xdotool key --clearmodifiers Return
sleep 1
close_as_user "$wid" || fail "exit status $?"
found=$(kept)
# The page shows the word: it starts at most a page before it.
[ "$found" -le "$mark" ] && [ "$found" -gt $((mark - 3000)) ] ||
    fail "after finding the word at $mark the page starts at $found"
echo "e2e find_and_paging: ok"
