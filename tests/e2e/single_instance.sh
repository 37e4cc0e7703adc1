#!/usr/bin/env bash
# A second start with a document hands it to the running reader and ends; the reader comes
# back from its minimised state showing that document.
source "$(dirname "$0")/lib.sh"

start_desktop
install_program
mkdir -p "$work/books"
printf '第二章\r\n夜深了。\r\n' | iconv -f UTF-8 -t GB18030 > "$work/books/第二章.txt"
start_program
wid=$(wait_for_window)
first_pid=$app_pid

xdotool windowminimize --sync "$wid"

# Started from the books' folder with a relative path, as a file manager may.
(cd "$work/books" && exec "$work/app/qingdengge" 第二章.txt) >"$work/second.log" 2>&1 &
second_pid=$!
pids+=("$second_pid")
for _ in $(seq 100); do
    kill -0 "$second_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$second_pid" 2>/dev/null && fail "the second start is still running"
wait "$second_pid" || fail "the second start ended with status $?: $(cat "$work/second.log")"

wait_until "the reader's title" "$work/books/第二章.txt" window_title "$wid"
map_state() { xwininfo -id "$1" | sed -n 's/^ *Map State: //p'; }
wait_until "the reader's map state" IsViewable map_state "$wid"
[ "$(xdotool search --onlyvisible --pid "$first_pid" | wc -l)" -ge 1 ] || fail "no reader window"

app_pid=$first_pid
close_as_user "$wid" || fail "exit status $?"
grep -q "第二章.txt" <(iconv -f GB18030 -t UTF-8 "$work/app/Lishi.ly") ||
    fail "the handed-over document is not in the history"
echo "e2e single_instance: ok"
