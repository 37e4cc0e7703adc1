#!/usr/bin/env bash
# First start without Options.ini: the caption, then the window manager's close writes the
# first-run settings.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
start_program
wid=$(wait_for_window)

title=$(window_title "$wid")
[ "$title" = "青灯阁 V1.6.2      制作：林间客" ] || fail "title was '$title'"

close_as_user "$wid" || fail "exit status $?"

ini="$work/app/Options.ini"
[ -f "$ini" ] || fail "no Options.ini written"
expected=$(printf '%s\r\n' "[OPTION]" "textBackColor=0" "textFontSize=18" "textforeColor=16777215" \
    "text2str=30" "text3str=6" "Savepath=" "SaveVisible=False" "Dirpath=$HOME" "option10=True" \
    "timlong=0" "option12=False" "option2=True" "option3=False" "selstratu=0" "Fcuti=False" \
    "Npagevisible=False" "nextfile=True" "Txtlocked=True" "Iconame=" "Rnextfile=True")
actual=$(cat "$ini")
[ "$actual" = "$expected" ] || fail "Options.ini differs:
$(diff <(echo "$expected") <(echo "$actual"))"
echo "e2e startup_and_close: ok"
