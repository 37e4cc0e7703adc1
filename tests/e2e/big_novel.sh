#!/usr/bin/env bash
# A 50 MiB novel given on the command line opens; Ctrl+End shows its last page, and the
# window manager's close records where that page starts in Lishi.ly.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
novel="$work/大书.txt"
bash "$(dirname "$0")/../../bench/make_novel.sh" 50 "$novel" whole
# Places are in UTF-16 code units, line ends counted as they are.
length=$(( $(iconv -f gb18030 -t utf-16le "$novel" | wc -c) / 2 ))

start_program "$novel"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+End
close_as_user "$wid" || fail "exit status $?"

history="$work/app/Lishi.ly"
[ -f "$history" ] || fail "no Lishi.ly; log: $(cat "$work/app.log")"
field() { # record number, offset, width
    dd if="$history" bs=1 skip=$(( ($1 - 1) * 315 + $2 )) count="$3" 2>/dev/null | iconv -f gb18030 -t utf-8 | sed 's/ *$//'
}
[ "$(field 2 15 300)" = "$novel" ] || fail "newest entry '$(field 2 15 300)'"
kept=$(field 2 0 15)
# The last page: it starts within a screenful of lines before the end.
[ "$kept" -le "$length" ] && [ "$kept" -gt $((length - 5000)) ] ||
    fail "the page kept starts at '$kept', the end is $length"
echo "e2e big_novel: ok"
