#!/usr/bin/env bash
# The boss key typed into a key field of 设置 → 全局热键 is only recorded there: the reader
# stays on screen, "取消" leaves every key as it was, and the boss key still works after.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
printf 'text' > "$work/a.txt"
start_program "$work/a.txt"
reader=$(wait_for_window)
map_state() { xwininfo -id "$1" | sed -n 's/.*Map State: //p'; }

xdotool windowactivate --sync "$reader"
sleep 0.3
xdotool key --delay 100 alt+t o
settings=$(xdotool search --sync --onlyvisible --name '^个性化设置$' | head -n1)
xdotool windowactivate --sync "$settings"
# Clicks a place of the dialog given in per cent of its size, whatever the screen's DPI.
click_at() { # x% y%
    local geometry x y w h
    geometry=$(xwininfo -id "$settings")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
    w=$(sed -n 's/.*Width: *//p' <<<"$geometry")
    h=$(sed -n 's/.*Height: *//p' <<<"$geometry")
    xdotool mousemove $((x + w * $1 / 100)) $((y + h * $2 / 100)) click 1
}
# The key fields: the boss key's, then the next step's (below the tab bar of the pages).
for y in 63 71; do
    click_at 58 "$y"
    sleep 0.3
    xdotool key --clearmodifiers ctrl+alt+z
    sleep 1.5 # the field ends its entry a second after the last key
    [ "$(map_state "$reader")" = IsViewable ] || fail "the boss key typed into a key field hid the reader"
    [ "$(map_state "$settings")" = IsViewable ] || fail "the boss key typed into a key field hid the dialog"
done
click_at 86 91 # "取消"
wait_until "the dialog closed by 取消" "" sh -c "xdotool search --onlyvisible --name '^个性化设置\$' || true"
if grep -q 'boss\|next' "$work/app/qingdengge.ini" 2>/dev/null; then
    fail "取消 kept a key: $(cat "$work/app/qingdengge.ini")"
fi

xdotool windowactivate --sync "$reader"
xdotool key --clearmodifiers ctrl+alt+z
wait_until "the boss key hides the reader after 取消" IsUnMapped map_state "$reader"
xdotool key --clearmodifiers ctrl+alt+z
wait_until "the boss key brings the reader back" IsViewable map_state "$reader"
close_as_user "$reader" || fail "exit status $?"
echo "e2e hotkey_field: ok"
