#!/usr/bin/env bash
# A traditional novel in Big5 shown simplified (格式 → 繁简转换 → 转为简体), empty lines pressed
# and paragraphs indented, chosen with the keys from the menu: the text copied from the view
# with Ctrl+A and Ctrl+C is the made one, the file keeps every byte, and the next start shows
# the book simplified again.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program

# Long enough that Big5 is told from the other encodings without doubt.
traditional=$'第一章 開始\r\n\r\n\r\n'
simplified=$'\u3000\u3000第一章 开始\n\n'
for _ in $(seq 20); do
    traditional+=$'他們說，這個軟體很好用。\r\n頭髮\r\n'
    simplified+=$'\u3000\u3000他们说，这个软体很好用。\n\u3000\u3000头发\n'
done
simplified="${simplified%$'\n'}" # as a command's output is compared: without its last line end
printf '%s' "$traditional" | iconv -f utf-8 -t BIG5 > "$work/novel.txt"
cp "$work/novel.txt" "$work/original.txt"

copied() { # the whole text of the view, copied as a user does
    xdotool windowactivate --sync "$reader"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null
}
menu() { # keys after Alt+O, the 格式 menu
    xdotool windowactivate --sync "$reader"
    sleep 0.3
    xdotool key --clearmodifiers alt+o
    sleep 0.3
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.3
    done
}

start_program "$work/novel.txt"
reader=$(wait_for_window)
menu j s
menu k
menu i
wait_until "the text shown simplified, pressed and indented" "$simplified" copied
close_as_user "$reader" || fail "exit status $?"
cmp "$work/novel.txt" "$work/original.txt" || fail "the file changed"

start_program "$work/novel.txt"
reader=$(wait_for_window)
wait_until "the next start shows it so again" "$simplified" copied
menu j n
menu k
menu i
wait_until "shown as it is again" "$(printf '%s' "$traditional" | tr -d '\r')" copied
close_as_user "$reader" || fail "exit status $?"
cmp "$work/novel.txt" "$work/original.txt" || fail "the file changed"
echo "e2e shown text: ok"
