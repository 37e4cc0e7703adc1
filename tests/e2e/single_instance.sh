#!/usr/bin/env bash
# A second start with a document hands it to the running reader and ends; the reader comes
# back from its minimised state showing that document, also after a question about it. Each
# start ends the launcher's start-up notification, the one that hands over as well.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
mkdir -p "$work/books"
printf '第二章\r\n夜深了。\r\n' | iconv -f UTF-8 -t GB18030 > "$work/books/第二章.txt"
open_foreign_window startup --startup-messages # what the launcher's busy cursor waits for
ended_startup() { grep -cxF "remove: ID=$1" "$work/window.startup"; }
DESKTOP_STARTUP_ID=qdg-first_TIME1 start_program
wid=$(wait_for_window)
first_pid=$app_pid
wait_until "the first start's notification ended" 1 ended_startup qdg-first_TIME1

xdotool windowminimize --sync "$wid"

# A later start from a folder, as a file manager starts it: it must end soon, successfully.
hand_over() { # folder, document
    (cd "$1" && exec "$work/app/qingdengge" "$2") >"$work/second.log" 2>&1 &
    local second_pid=$!
    pids+=("$second_pid")
    await_exit "$second_pid" "the second start" "$work/second.log"
}

# Started from the books' folder with a relative path, by a launcher that shows it starting.
DESKTOP_STARTUP_ID=qdg-second_TIME2 hand_over "$work/books" 第二章.txt
wait_until "the handing start's notification ended" 1 ended_startup qdg-second_TIME2
wait_until "the reader's title" "$work/books/第二章.txt" window_title "$wid"
map_state() { xwininfo -id "$1" | sed -n 's/^ *Map State: //p'; }
wait_until "the reader's map state" IsViewable map_state "$wid"
[ "$(xdotool search --onlyvisible --pid "$first_pid" | wc -l)" -ge 1 ] || fail "no reader window"

# Handed-over files that are no text are asked about; the reader outlives the questions and
# the connections that brought them (answered No, then Yes, with the keys).
head -c 3000 /dev/urandom > "$work/books/a.txt"
cp "$work/books/a.txt" "$work/books/b.txt"
# The question is the reader's window that stands for another (its main window matches the
# title search too).
question_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$first_pid" --name '^提醒$' 2>/dev/null); do
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && { echo "$id"; return; }
    done
}
answer() { # key
    local question=""
    for _ in $(seq 100); do
        question=$(question_window)
        [ -n "$question" ] && break
        sleep 0.1
    done
    [ -n "$question" ] || fail "no question about a file that is no text"
    xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
    xdotool key "$1"
}
hand_over "$work/books" a.txt
answer Return
wait_until "the reader's title after No" "$work/books/第二章.txt" window_title "$wid"
hand_over "$work/books" b.txt
answer alt+y
wait_until "the reader's title after Yes" "$work/books/b.txt" window_title "$wid"
kill -0 "$first_pid" 2>/dev/null || fail "the reader ended: $(cat "$work/app.log")"

app_pid=$first_pid
close_as_user "$wid" || fail "exit status $?"
grep -q "第二章.txt" <(iconv -f GB18030 -t UTF-8 "$work/app/Lishi.ly") ||
    fail "the handed-over document is not in the history"
echo "e2e single_instance: ok"
