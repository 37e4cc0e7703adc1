#!/usr/bin/env bash
# The document named on the command line: a relative path is remembered as an absolute one,
# and what is no regular file (a FIFO, a link to a device) neither hangs nor ends the start.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
mkdir -p "$work/books"
printf 'chapter one\r\n' >"$work/books/a.txt"

# Started from the books' folder with a bare name, as a shell user does.
cd "$work/books"
start_program a.txt
cd "$work"
wid=$(wait_for_window)
close_as_user "$wid" || fail "exit status $?"
grep -q "^Openpath=$work/books/a.txt"$'\r'"\$" "$work/app/Options.ini" ||
    fail "Openpath is not the absolute path: $(grep Openpath "$work/app/Options.ini")"
grep -qa "$work/books/a.txt" "$work/app/Lishi.ly" || fail "the history lacks the absolute path"

mkfifo "$work/books/fifo.txt"
ln -s /dev/zero "$work/books/zero.txt"
# Neither can be read as text: the reader says so, then starts without a document.
for special in fifo.txt zero.txt; do
    start_program "$work/books/$special"
    wait_for_question 提醒 # what is wrong with it
    xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
    xdotool key Return
    wid=$(wait_for_window)
    title=$(window_title "$wid")
    [ "$title" = "青灯阁 V1.6.2      制作：林间客" ] || fail "$special: title was '$title'"
    close_as_user "$wid" || fail "$special: exit status $?"
done
echo "e2e command_line: ok"
