#!/usr/bin/env bash
# Started on chapter 1 of a series, the Right key opens chapter 2; the window manager's close
# then leaves both in Lishi.ly, the current one first.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
books="$work/书"
mkdir -p "$books"
for n in 1 2 3; do
    printf '第%s卷\r\n　　正文。\r\n' "$n" | iconv -f utf-8 -t gb18030 > "$books/卷$n.txt"
done

start_program "$books/卷1.txt"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key --window "$wid" Right
for _ in $(seq 50); do
    [ "$(window_title "$wid")" = "$books/卷2.txt" ] && break
    sleep 0.1
done
title=$(window_title "$wid")
[ "$title" = "$books/卷2.txt" ] || fail "title after Right was '$title'"

close_as_user "$wid" || fail "exit status $?"

history="$work/app/Lishi.ly"
[ -f "$history" ] || fail "no Lishi.ly"
[ "$(stat -c %s "$history")" -eq $((3 * 315)) ] || fail "Lishi.ly is $(stat -c %s "$history") bytes"
field() { # record number, offset, width
    dd if="$history" bs=1 skip=$(( ($1 - 1) * 315 + $2 )) count="$3" 2>/dev/null | iconv -f gb18030 -t utf-8 | sed 's/ *$//'
}
[ "$(field 1 0 15)" = "haha" ] || fail "header marker '$(field 1 0 15)'"
[ "$(field 1 15 300)" = "4" ] || fail "header count '$(field 1 15 300)'"
[ "$(field 2 15 300)" = "$books/卷2.txt" ] || fail "newest entry '$(field 2 15 300)'"
[ "$(field 3 15 300)" = "$books/卷1.txt" ] || fail "second entry '$(field 3 15 300)'"
echo "e2e next_chapter: ok"
