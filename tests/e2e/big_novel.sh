#!/usr/bin/env bash
# A 50 MiB novel given on the command line opens; Ctrl+End takes the caret to its very end,
# and the window manager's close records that caret in Lishi.ly.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
novel="$work/大书.txt"
bash "$(dirname "$0")/../../bench/make_novel.sh" 50 "$novel" whole
# The caret at the end is the text's length in UTF-16 code units, line ends counted as they are.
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
[ "$(field 2 0 15)" = "$length" ] || fail "caret '$(field 2 0 15)', the end is $length"
echo "e2e big_novel: ok"
