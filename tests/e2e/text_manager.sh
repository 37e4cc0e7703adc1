#!/usr/bin/env bash
# Text management on a real folder with real clicks and keys: the list is in reading order
# and leaves a FIFO out; deleting takes exactly the selected file to the trash; merging a
# numbered series gives the novel in reading order; a merge onto a full disk moves no source;
# a session ending while the delete question is open closes it and the reader ends cleanly,
# deleting nothing.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
books="$work/书"
mkdir -p "$books"
for n in $(seq 1 12); do
    { printf '第%s章\r\n' "$n"; head -c 8000 /dev/zero | tr '\0' 'x'; } |
        iconv -f utf-8 -t gb18030 > "$books/第$n章.txt"
done
mkfifo "$books/管道.txt"

# A disk of 64 KB of the reader's own, where mount namespaces can be had.
small="$work/small"
mkdir -p "$small"
with_small_disk=()
for wrap in "unshare -m" "unshare -rm"; do
    if $wrap sh -c 'mount -t tmpfs -o size=64k none "$1"' sh "$small" 2>/dev/null; then
        with_small_disk=($wrap sh -c 'mount -t tmpfs -o size=64k none "$1" && shift && exec "$@"' sh "$small")
        break
    fi
done

"${with_small_disk[@]}" "$work/app/qingdengge" "$books/第1章.txt" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
reader=$(wait_for_window)
xdotool windowactivate --sync "$reader" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+t a # 工具 → 文本管理
manager=""
for _ in $(seq 100); do
    manager=$(xdotool search --onlyvisible --name '^文本管理$' 2>/dev/null | head -n1 || true)
    [ -n "$manager" ] && break
    sleep 0.1
done
[ -n "$manager" ] || fail "the text-management window did not open; log: $(cat "$work/app.log")"
xdotool windowactivate --sync "$manager" >/dev/null 2>&1 || true

# Positions are designed in twips: scale them by the window's width.
width=$(xdotool getwindowgeometry --shell "$manager" | sed -n 's/^WIDTH=//p')
click_at() { # left, top in twips, inside the window
    xdotool mousemove --window "$manager" $(($1 * width / 6630)) $(($2 * width / 6630)) click 1
}
wait_for_gone() { # path
    for _ in $(seq 100); do
        [ -e "$1" ] || return 0
        sleep 0.1
    done
    fail "$1 is still there"
}

# 第1章 is the first entry; two steps down is 第3章 (第10章 would be next in text order).
click_at 2640 560
xdotool key Down Down
click_at 4267 4087 # 删除文件
wait_for_question 青灯阁
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key y
wait_for_gone "$books/第3章.txt"
[ -f "$HOME/.local/share/Trash/files/第3章.txt" ] || fail "第3章.txt is not in the trash"
[ "$(ls "$books" | wc -l)" -eq 12 ] || fail "other files went too: $(ls "$books")"

# Merge every entry, sources kept: the novel in reading order.
click_at 5240 2467 # 备份原文件 off
click_at 2640 560
xdotool key ctrl+a
click_at 5707 2887 # 合并保存
wait_for_question 保存
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool type --delay 50 all
xdotool key Return
wait_for_question 提醒
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key Return
cat "$books"/第{1,2,4,5,6,7,8,9,10,11,12}章.txt > "$work/expected.txt"
cmp -s "$work/expected.txt" "$work/app/all.txt" || fail "the merged file is not the novel in order"
[ -e "$work/app/all.txt.txt" ] && fail "the name was given .txt twice"
[ -f "$books/第12章.txt" ] || fail "a source was moved although the backup was off"

# Typing "all" again: the dialog asks about all.txt, the file that would be written.
click_at 2640 560
xdotool key ctrl+a
click_at 5707 2887
wait_for_question 保存
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool type --delay 50 all
xdotool key Return
# The question is a window titled 保存 other than the file dialog the name was typed in.
file_dialog="$question"
asked=""
for _ in $(seq 100); do
    for id in $(xdotool search --all --onlyvisible --pid "$app_pid" --name '^保存$' 2>/dev/null); do
        [ "$id" != "$file_dialog" ] && asked=yes
    done
    [ -n "$asked" ] && break
    sleep 0.1
done
[ -n "$asked" ] || fail "no question before replacing all.txt"
xdotool key Escape # not replaced: the file dialog comes back
sleep 1
xdotool key Escape # the save dialog cancelled
cmp -s "$work/expected.txt" "$work/app/all.txt" || fail "all.txt changed without a yes"

if [ ${#with_small_disk[@]} -gt 0 ]; then
    # 88 KB onto a 64 KB disk, sources to be backed up: the failure is told, no source moves.
    xdotool windowactivate --sync "$manager" >/dev/null 2>&1 || true
    click_at 5240 2467 # 备份原文件 on
    click_at 2640 560
    xdotool key ctrl+a
    click_at 5707 2887
    wait_for_question 保存
    xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
    xdotool type --delay 20 "$small/full"
    xdotool key Return
    wait_for_question 提醒
    xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
    xdotool key Return
    [ -e "$books/txtbak" ] && fail "sources were moved although the merged file was not written"
    [ "$(ls "$books" | wc -l)" -eq 12 ] || fail "sources left after a failed merge: $(ls "$books")"
else
    echo "no mount namespace here: the full-disk merge is left out"
fi

# The session ends while the delete question is open.
xdotool windowactivate --sync "$manager" >/dev/null 2>&1 || true
click_at 2640 560
xdotool key ctrl+a
click_at 4267 4087
wait_for_question 青灯阁
terminate_program
[ "$(ls "$books" | wc -l)" -eq 12 ] || fail "files went at the session's end: $(ls "$books")"
[ -f "$work/app/Options.ini" ] || fail "Options.ini was not kept"
echo "e2e text_manager: ok"
