#!/usr/bin/env bash
# Changes kept when the session ended outlive a later save that was not told about them, and
# a book of bytes no encoding reads never keeps the reader from ending when asked.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
printf '[OPTION]\r\nSaveVisible=True\r\n' > "$work/app/Options.ini"
printf 'old\r\n' > "$work/book.txt"

# Changed, then the session ends: the changes go beside the book.
start_program "$work/book.txt"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid"
xdotool key ctrl+End
xdotool type --delay 50 'day one'
sleep 0.5
terminate_program
grep -q 'day one' "$work/book.t" || fail "the changes were not kept: $(cat "$work/book.t" 2>&1)"

# Opened again, changed and saved without a word about the kept copy: it stays.
start_program "$work/book.txt"
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid"
xdotool key ctrl+End
xdotool type --delay 50 'day two'
xdotool key ctrl+s
for _ in $(seq 50); do grep -q 'day two' "$work/book.txt" && break; sleep 0.1; done
grep -q 'day two' "$work/book.txt" || fail "the book was not saved"
grep -q 'day one' "$work/book.t" || fail "the save deleted the kept changes"
terminate_program

# A mebibyte of 0xFF: asked about as no text, opened all the same, the reader still answers.
head -c 1048576 /dev/zero | tr '\0' '\377' > "$work/ff.txt"
start_program "$work/ff.txt"
wait_for_question 提醒 # whether to open bytes no encoding reads
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key alt+y
wid=$(wait_for_window)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key Next Next End # laid out and paged through, not frozen
sleep 1
terminate_program
echo "e2e recovery: ok"
